Select x.*, d.NDoc, d.DDoc
  From ArCreditSum x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.ID
