Select n.*, u.Name as SubjName, a.DogNum, a.DogDat, j.PlatNum as PPNum, j.Dat as PPDat, j.Summa as PPSumma,
       i.DeloNum as IskNum, i.BegDat as IskDat, uin.UIN, uin.UINSpState_ID
  From UNachPlat n
  Left Join UrFiz u on u.ID = n.Subj_ID
  Left Join Arenda a on a.ID = n.Arenda_ID
  Left Join UppJournal j on j.ID = n.UPPJournal_ID
  Left Join Isk i on i.ID = n.Isk_ID
  Left Join (Select x.Key_ID, x.UIN, (Select Max(l.UINSpState_ID) From UIN_log l Where l.UIN_GUID = x.GUID) as UINSpState_ID
               From UIN x Where x.ID = (Select Max(y.ID) From UIN y Where y.Key_ID = x.Key_ID)) uin on uin.Key_ID = n.ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By n.Dat, n.ID
