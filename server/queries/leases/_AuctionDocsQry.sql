Select cast(null as int) as AuctionDocs, d.ID, d.Key_ID, d.QADE_ID, d.NDoc, d.DDoc, d.EndDat, d.OutNDoc, d.SpDocNapr_ID,
       d.SpDocType_ID, d.SpDocIst_ID, Cast(d.Name As VarChar(4096)) as Name, Cast(d.Prim As VarChar(4096)) as Prim, d.LastAccess, d.IsDel, d.DELO_ID, d.User_ID, d.ChangeDat,
       d.SpDocState_ID, d.AddUser_ID, d.AddDat, d.NReg, d.DReg, cast(null as varchar(256)) as DogNum,
       cast(null as timestamp) as DogDat, cast(0 as int) as Linked, d.ItemNum, d.SpDocsTemplate_ID, d.Files_ID,
       cast(null as varchar(1)) as TCanEdit, cast(null as varchar(1)) as LinkedName, d.NKar
  From Docs d
 Where d.Key_ID = cast(:Key_ID as int) And IsNull(d.IsDel, 'N') <> 'Y'
 Order By d.DDoc, d.ID
