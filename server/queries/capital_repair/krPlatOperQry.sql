Select M.ID, Cast(u.Name as varchar(256)) as UserName, M.DatOper, M.SpPlatOperType_ID,
       Cast(t.Name as varchar(64)) as PlatOperType, Cast(null as smallint) as SpRepObj_ID, M.Dat, M.Prim,
       Cast(null as varchar(64)) as RepObj, M.User_ID, Cast(bp.Name as varchar(64)) as Period,
       Cast(ep.Name as varchar(64)) as EndPeriod, M.God, M.EndGod, M.SpPeriod_ID, M.EndPeriod_ID, M.krSpReestr_ID,
       M.krSpSubj_ID
  From krPlatOper M
  Left Join AdmUsers u on u.ID = M.User_ID
  Left Join SpPlatOperType t on t.ID = M.SpPlatOperType_ID
  Left Join SpPeriod bp on bp.ID = M.SpPeriod_ID
  Left Join SpPeriod ep on ep.ID = M.EndPeriod_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.DatOper Desc, M.ID Desc
