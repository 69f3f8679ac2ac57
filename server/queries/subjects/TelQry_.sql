Select t.*, d.NDoc, d.DDoc
  From Tel t
  Left Join Docs d on d.ID = t.Docs_ID
 Where t.Key_ID = :Key_ID
