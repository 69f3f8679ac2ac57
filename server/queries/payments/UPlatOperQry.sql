Select M.ID, Cast(us.Name as varchar(256)) as UserName, M.DatOper, M.SpPlatOperType_ID,
       Cast(t.Name as varchar(64)) as PlatOperType, M.SpRepObj_ID, M.Dat, M.Arenda_ID, M.Prim,
       Cast(r.Name as varchar(64)) as RepObj, M.User_ID, M.PlatOperOtkat_ID, Cast(ou.Name as varchar(256)) as OtkatUserName,
       M.OtkatDat, M.Subj_ID, M.SpKBK_ID, Cast(k.KBK as varchar(20)) as KBK,
       Cast(Coalesce(U.Name, a.DogNum) as varchar(512)) as ArName, Cast(bp.Name as varchar(64)) as Period,
       Cast(ep.Name as varchar(64)) as EndPeriod, M.God, M.SpUNPReestr_ID, M.SpUNPState_ID, M.SpUNPThreme_ID, M.EndGod,
       M.SpPeriod_ID, M.EndPeriod_ID, M.FileName
  From /*Begin_From*/UPlatOper M/*End_From*/
/*Begin_Joins*/
  Left Join AdmUsers us on us.ID = M.User_ID
  Left Join SpPlatOperType t on t.ID = M.SpPlatOperType_ID
  Left Join SpRepObj r on r.ID = M.SpRepObj_ID
  Left Join UPlatOper o on o.ID = M.PlatOperOtkat_ID
  Left Join AdmUsers ou on ou.ID = o.User_ID
  Left Join SpKBK k on k.ID = M.SpKBK_ID
  Left Join UrFiz U on U.ID = M.Subj_ID
  Left Join AllArendaTableView a on a.ID = M.Arenda_ID
  Left Join SpPeriod bp on bp.ID = M.SpPeriod_ID
  Left Join SpPeriod ep on ep.ID = M.EndPeriod_ID
/*End_Joins*/
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.DatOper Desc, M.ID Desc
