Select l.ID, l.UNachPlat_ID, l.Docs_ID, l.IsOsn, l.LastAccess, d.NDoc, d.DDoc, d.OutNDoc, d.EndDat, d.SpDocNapr_ID,
       d.SpDocType_ID, d.SpDocIst_ID, d.SpDocState_ID, Cast(d.Name as varchar(4096)) as Name,
       Cast(d.Prim as varchar(4096)) as Prim
  From UNachPlatDocsLink l
  Left Join Docs d on d.ID = l.Docs_ID
 Where l.UNachPlat_ID = cast(:UNachPlat_ID as int)
 Order By l.ID
