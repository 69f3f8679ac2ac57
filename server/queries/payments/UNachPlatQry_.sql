Select n.ID, n.Arenda_ID, n.Subj_ID, n.SpPlatDocType_ID, n.PlatNum, n.Dat, n.DatNach, n.Summa, n.SpKBK_ID, n.IsManual,
       n.LastAccess, Cast(u.FullName as varchar(900)) as FullName, Cast(a.DogNum as varchar(256)) as DogNum, a.DogDat,
       n.User_ID, n.ChangeDat, n.UPlatOper_ID, n.UPPJournal_ID, n.God, n.SpUNPReestr_ID, n.SpUNPState_ID, n.SpUNPType_ID,
       n.Prim, n.Docs_ID, d.NDoc, d.DDoc, j.Summa as UPPJSumma, n.DatePlatDoc, n.SummaDolg, n.SummaProcent, n.ProcentDay,
       n.ProcentPrim, n.SpPeriod_ID, n.Isk_ID, i.DeloNum as Isk_DeloNum, i.BegDat as Isk_BegDat, n.UseProcent,
       Cast(st.Name as varchar(128)) as UINSPState_Name, Cast(uin.UINSpState_ID as smallint) as UINSPState_ID,
       Cast(uin.UINSpKvitir_ID as smallint) as UINSpKvitir_ID, Cast(kv.Name as varchar(64)) as Kvitir, uin.UIN, n.UsePenja,
       n.UsePenjaStartDat
  From UNachPlat n
  Left Join UrFiz u on u.ID = n.Subj_ID
  Left Join AllArendaTableView a on a.ID = n.Arenda_ID
  Left Join Docs d on d.ID = n.Docs_ID
  Left Join UppJournal j on j.ID = n.UPPJournal_ID
  Left Join Isk i on i.ID = n.Isk_ID
  -- the accrual's current identifier (the newest) and the state of its newest export
  Left Join Lateral (Select x.UIN, l.UINSpState_ID, l.UINSpKvitir_ID
                       From UIN x
                       Left Join Lateral (Select y.UINSpState_ID, y.UINSpKvitir_ID From UIN_log y
                                           Where y.UIN_GUID = x.GUID Order By y.ID Desc Limit 1) l on true
                      Where x.Key_ID = n.ID Order By x.ID Desc Limit 1) uin on true
  Left Join UINSpState st on st.ID = uin.UINSpState_ID
  Left Join UINSpKvitir kv on kv.ID = uin.UINSpKvitir_ID
 Where /*Begin_Where*/ 1 = 1 /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By n.Dat, n.ID
