Select k.*, cast(null as int) as AppartKoef, d.NDoc, d.DDoc
  From Koef k
  Join ArObj a On a.ID = k.ArObj_ID And a.Obj_ID = k.Key_ID
  Left Join Docs d On d.ID = k.Docs_ID
 Where k.ArObj_ID = cast(:ArObj_ID as int)
 Order By k.SpKoef_ID, k.BegDat Desc
