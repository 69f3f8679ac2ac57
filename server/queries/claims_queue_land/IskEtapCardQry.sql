Select e.*, d.NDoc, d.DDoc, cast(dt.Name as varchar(1024)) as DocType, o.NDoc as OUTNDoc, o.DDoc as OUTDDoc,
       cast(ot.Name as varchar(1024)) as OUTDocType, u.FullName as Initiator
  From IskEtap e
  Left Join Docs d On d.ID = e.Docs_ID
  Left Join SpDocType dt On dt.ID = d.SpDocType_ID
  Left Join Docs o On o.ID = e.DocsOUT_ID
  Left Join SpDocType ot On ot.ID = o.SpDocType_ID
  Left Join UrFiz u On u.ID = e.Initiator_UrFiz_ID
 Where e.Isk_ID = cast(:ID as int)
 Order By IsNull(e.BegDat, e.AddDat) Desc
