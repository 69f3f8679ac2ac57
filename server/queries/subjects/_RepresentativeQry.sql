Select r.*, u.FullName as SubjName, d.NDoc, d.DDoc
  From Representative r
  Left Join UrFiz u on u.ID = r.UrFiz_ID
  Left Join Docs d on d.ID = r.Docs_ID
 Where r.Key_ID = :Key_ID
 Order By r.BegDat, u.FullName
