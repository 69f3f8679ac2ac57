Select r.*, Cast(GetRegRosreestrDogSubj(r.ID) As VarChar(4000)) as DogSubj, Cast(GetRegRosreestrDogObj(r.ID) As VarChar(4000)) as DogObj From RegRosreestr r Order By r.UFSKKDirectionDat
