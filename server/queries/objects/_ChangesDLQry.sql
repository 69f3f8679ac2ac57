Select l.*, d.NDoc, d.DDoc, d.OutNDoc, d.EndDat, d.SpDocNapr_ID, d.SpDocType_ID, d.SpDocIst_ID, d.SpDocState_ID, Cast(d.Name As VarChar(4096)) as Name,
       Cast(d.Prim As VarChar(4096)) as Prim
  From ChangesDocsLink l
  Left Join Docs d On d.ID = l.Docs_ID
 Where l.Key_ID = cast(:Key_ID as int)
 Order By l.IsOsn Desc, l.ID
