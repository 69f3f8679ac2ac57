Select n.*, j.PlatNum as PPNum, j.Dat as PPDat, j.OnDat as PPOnDat, j.Summa as PPSumma, u.FullName,
       Cast(dbo.GetFAdressMask(n.Obj_ID, 0, (Select r.AdrMask From SpReestr r Where r.ID = o.SpReestr_ID)) As VarChar(8000)) as AdrStr,
       Cast(dbo.AddZeroChar(a.Kv, 3) As VarChar(1024)) as kv, a.Room
  From krNachPlat n
  Left Join krppJournal j on j.ID = n.krppJournal_ID
  Left Join UrFiz u on u.ID = n.Subj_ID
  Left Join Appart o on o.ID = n.Obj_ID
  Left Join Adr a on a.ID = (Select Min(x.ID) From Adr x Where x.Key_ID = n.Obj_ID And x.SpAdrType_ID = 0)
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By a.Kv, a.Room, n.Dat
