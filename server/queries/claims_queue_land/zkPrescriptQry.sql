Select x.*, sp.WithSum, d.NDoc, d.DDoc, r.NDoc as RevokedNDoc, r.DDoc as RevokedDDoc
  From zkPrescript x
  Left Join zkSpPrescript sp On sp.ID = x.zkSpPrescript_ID
  Left Join Docs d On d.ID = x.Docs_ID
  Left Join Docs r On r.ID = x.RevokedDocs_ID
 Where (x.zkObj_ID = cast(:zkObj_ID as int)
        Or x.zkObj_ID In (Select o.ID From zkObj o Where o.zkMain_ID = cast(:zkMain_ID as int)))
 Order By x.ID
