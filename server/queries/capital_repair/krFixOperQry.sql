Select p.ID, Cast(u.Name as varchar(256)) as UserName, p.DatOper, p.Prim, p.User_ID, p.krSpReestr_ID, p.krSpSubj_ID,
       p.BegDat, p.EndDat
  From krFixOper p
  Left Join AdmUsers u on u.ID = p.User_ID
 Where Coalesce(p.IsDel, 'N') <> 'Y' /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By p.DatOper Desc, p.ID Desc
