Select n.ID, n.Arenda_ID, Cast(a.DogNum as varchar(256)) as DogNum, a.DogDat, n.Subj_ID,
       Cast(u.Name as varchar(512)) as SubjName, n.SpUNPState_ID, n.SpUNPType_ID, n.SpPlatDocType_ID, n.PlatNum, n.Dat,
       n.Summa, n.SpKBK_ID, n.Prim, n.LastAccess, n.Isk_ID, i.DeloNum as Isk_DeloNum, i.BegDat as Isk_BegDat
  From UNachPlat n
  Left Join AllArendaTableView a on a.ID = n.Arenda_ID
  Left Join UrFiz u on u.ID = n.Subj_ID
  Left Join Isk i on i.ID = n.Isk_ID
 Where n.UPPJournal_ID = cast(:Key_ID as int)
   And (IsNull(cast(:Main_ID as int), 0) = 0 Or a.Main_ID = cast(:Main_ID as int))
 Order By n.Dat, n.ID
