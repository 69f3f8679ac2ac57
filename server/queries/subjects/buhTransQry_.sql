Select t.*, u.FullName, a.DogNum, a.DogDat, d.NDoc, d.DDoc,
       IsNull(n.PlatNum, j.PlatNum) as PlatNum, IsNull(n.Dat, j.Dat) as PlatDat
  From buhTrans t
  Left Join UrFiz u on u.ID = t.Subj_ID
  Left Join AllArendaTableView a on a.ID = t.Arenda_ID
  Left Join Docs d on d.ID = t.Docs_ID
  Left Join UNachPlat n on n.ID = t.Key_ID
  Left Join uppJournal j on j.ID = t.Key_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 Order By t.Dat
