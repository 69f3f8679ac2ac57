Select x.*, d.NDoc, d.DDoc, o.NDoc as NDocOut, o.DDoc as DDocOut
  From CardLock x
  Left Join Docs d On d.ID = x.Docs_ID
  Left Join Docs o On o.ID = x.DocsOut_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.BegDat
