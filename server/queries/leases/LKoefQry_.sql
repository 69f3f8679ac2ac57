Select k.*, d.NDoc, d.DDoc
  From LKoef k
  Left Join Docs d On d.ID = k.Docs_ID
 Where k.Key_ID = cast(:Key_ID as int)
   And IsNull(k.ArObj_ID, 0) = IsNull(cast(:ArObj_ID as int), 0)
   And IsNull(k.sysSpGroup_ID, 0) = IsNull(cast(:sysSpGroupID as int), 0)
   And k.Owners_ID Is Null
 Order By k.SpKoef_ID, k.BegDat Desc
