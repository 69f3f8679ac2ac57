Select k.*, cast(null as int) as LandKoef, d.NDoc, d.DDoc
  From LKoef k
  Left Join Docs d On d.ID = k.Docs_ID
 Where k.ArObj_ID = cast(:ArObj_ID as int)
 Order By k.SpKoef_ID, k.BegDat Desc
