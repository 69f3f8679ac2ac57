Select k.*, d.NDoc, d.DDoc
  From Koef k
  Left Join Docs d On d.ID = k.Docs_ID
 Where k.Key_ID = cast(:Key_ID as int)
 Order By k.SpKoef_ID, k.BegDat Desc
