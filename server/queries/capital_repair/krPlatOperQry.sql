Select p.ID, Cast(u.Name as varchar(256)) as UserName, p.DatOper, p.SpPlatOperType_ID,
       Cast(t.Name as varchar(64)) as PlatOperType, Cast(null as smallint) as SpRepObj_ID, p.Dat, p.Prim,
       Cast(null as varchar(64)) as RepObj, p.User_ID, Cast(bp.Name as varchar(64)) as Period,
       Cast(ep.Name as varchar(64)) as EndPeriod, p.God, p.EndGod, p.SpPeriod_ID, p.EndPeriod_ID, p.krSpReestr_ID,
       p.krSpSubj_ID
  From krPlatOper p
  Left Join AdmUsers u on u.ID = p.User_ID
  Left Join SpPlatOperType t on t.ID = p.SpPlatOperType_ID
  Left Join SpPeriod bp on bp.ID = p.SpPeriod_ID
  Left Join SpPeriod ep on ep.ID = p.EndPeriod_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By p.DatOper Desc, p.ID Desc
