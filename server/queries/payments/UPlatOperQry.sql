Select p.ID, Cast(u.Name as varchar(256)) as UserName, p.DatOper, p.SpPlatOperType_ID,
       Cast(t.Name as varchar(64)) as PlatOperType, p.SpRepObj_ID, p.Dat, p.Arenda_ID, p.Prim,
       Cast(r.Name as varchar(64)) as RepObj, p.User_ID, p.PlatOperOtkat_ID, Cast(ou.Name as varchar(256)) as OtkatUserName,
       p.OtkatDat, p.Subj_ID, p.SpKBK_ID, Cast(k.KBK as varchar(20)) as KBK,
       Cast(Coalesce(s.Name, a.DogNum) as varchar(512)) as ArName, Cast(bp.Name as varchar(64)) as Period,
       Cast(ep.Name as varchar(64)) as EndPeriod, p.God, p.SpUNPReestr_ID, p.SpUNPState_ID, p.SpUNPThreme_ID, p.EndGod,
       p.SpPeriod_ID, p.EndPeriod_ID, p.FileName
  From UPlatOper p
  Left Join AdmUsers u on u.ID = p.User_ID
  Left Join SpPlatOperType t on t.ID = p.SpPlatOperType_ID
  Left Join SpRepObj r on r.ID = p.SpRepObj_ID
  Left Join UPlatOper o on o.ID = p.PlatOperOtkat_ID
  Left Join AdmUsers ou on ou.ID = o.User_ID
  Left Join SpKBK k on k.ID = p.SpKBK_ID
  Left Join UrFiz s on s.ID = p.Subj_ID
  Left Join AllArendaTableView a on a.ID = p.Arenda_ID
  Left Join SpPeriod bp on bp.ID = p.SpPeriod_ID
  Left Join SpPeriod ep on ep.ID = p.EndPeriod_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By p.DatOper Desc, p.ID Desc
