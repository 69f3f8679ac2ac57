Select M.ID, Cast(u.Name as varchar(256)) as UserName, M.DatOper, M.Prim, M.User_ID, M.krSpReestr_ID, M.krSpSubj_ID,
       M.BegDat, M.EndDat
  From krFixOper M
  Left Join AdmUsers u on u.ID = M.User_ID
 Where Coalesce(M.IsDel, 'N') <> 'Y' /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.DatOper Desc, M.ID Desc
