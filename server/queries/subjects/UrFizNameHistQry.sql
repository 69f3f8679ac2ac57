Select h.*, d.NDoc, d.DDoc, Cast(dt.Name As VarChar(1024)) as DocType
  From UrFizNameHist h
  Left Join Docs d on d.ID = h.Docs_ID
  Left Join SpDocType dt on dt.ID = d.SpDocType_ID
 Where h.UrFiz_ID = :Key_ID
