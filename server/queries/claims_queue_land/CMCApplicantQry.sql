Select m.*, u.FullName, u.DatR, u.PaspSer, u.PaspNum, u.PaspDat, u.PaspOrg, u.PaspOrgCode, Cast(pt.Name As VarChar(64)) as PaspType,
       cast(RepGetAdrStrEx(m.UrFiz_ID, 0, 0) as varchar(8000)) as Adr, di.NDoc as NDocIn, di.DDoc as DDocIn,
       do_.NDoc as NDocOut, do_.DDoc as DDocOut
  From CMCApplicant m
  Left Join UrFiz u On u.ID = m.UrFiz_ID
  Left Join SpPaspType pt On pt.ID = u.SpPaspType_ID
  Left Join Docs di On di.ID = m.DocsIn_ID
  Left Join Docs do_ On do_.ID = m.DocsOut_ID
 Where m.Key_ID = cast(:ID as int)
 Order By IsNull(m.IsOsn, 'N') Desc, u.FullName
