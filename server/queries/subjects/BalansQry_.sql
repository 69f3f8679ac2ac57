Select b.*, d.NDoc, d.DDoc
  From Balans b
  Left Join Docs d on d.ID = b.Docs_ID
 Where b.Key_ID = :Key_ID
 Order By b.God Desc, b.SpBalansPeriod_ID
