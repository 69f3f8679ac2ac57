Select p.*, u.Name as UserName, t.Name as OperTypeName
  From UPlatOper p
  Left Join AdmUsers u on u.ID = p.User_ID
  Left Join SpPlatOperType t on t.ID = p.SpPlatOperType_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By p.DatOper Desc, p.ID Desc
