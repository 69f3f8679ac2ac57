Select k.*, cast(null as int) as AppartKoef, d.NDoc, d.DDoc
  From Koef k
  Left Join Docs d On d.ID = k.Docs_ID
 Where k.Owners_ID = cast(:Owners_ID as int)
 Order By k.SpKoef_ID, k.BegDat Desc
