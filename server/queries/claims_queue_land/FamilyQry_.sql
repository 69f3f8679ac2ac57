Select m.*, Cast(IsNull(u.FullName, NullIf(LTrim(RTrim(IsNull(m.Fm, '') + ' ' + IsNull(m.Im, '') + ' ' + IsNull(m.Ot, ''))), '')) as VarChar(900)) as UrFizFullName,
       IsNull(u.DatR, m.DatR) as UrFizDatR, u.PaspSer, u.PaspNum, u.PaspDat, u.PaspOrg,
       Cast(pt.Name As VarChar(64)) as PaspType, u.PaspOrgCode, cast(Left(RepGetAdrStrEx(m.UrFiz_ID, 0, 0), 2048) as varchar(2048)) as Adr,
       dl.Docs_ID, d.NDoc, d.DDoc
  From Family m
  Left Join UrFiz u On u.ID = m.UrFiz_ID
  Left Join SpPaspType pt On pt.ID = u.SpPaspType_ID
  Left Join FamilyDocsLink dl On dl.ID = (Select Min(l1.ID) From FamilyDocsLink l1
                                           Where l1.Family_ID = m.ID And l1.IsOsn = 'Y'
                                             And l1.Key_ID = cast(:KeyIDForDL as int))
  Left Join Docs d On d.ID = dl.Docs_ID
 Where m.Key_ID = cast(:Key_ID as int)
 Order By m.ID
