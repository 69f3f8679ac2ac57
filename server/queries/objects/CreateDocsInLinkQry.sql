Select x.*, d.NDoc, d.DDoc, d.OutNDoc, d.EndDat, d.SpDocNapr_ID, d.SpDocType_ID, d.SpDocIst_ID, d.SpDocState_ID, Cast(d.Name As VarChar(4096)) as Name,
       Cast(d.Prim As VarChar(4096)) as Prim
  From CreateDocsInLink x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.ID
