Select M.*, Cast(GetRegRosreestrDogSubj(M.ID) As VarChar(4000)) as DogSubj, Cast(GetRegRosreestrDogObj(M.ID) As VarChar(4000)) as DogObj
  From RegRosreestr M
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.UFSKKDirectionDat
