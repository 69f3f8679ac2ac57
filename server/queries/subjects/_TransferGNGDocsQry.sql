Select d.ID, d.Key_ID, d.QADE_ID, d.NDoc, d.DDoc, d.EndDat, d.OutNDoc, d.NKar, d.SpDocNapr_ID, d.SpDocType_ID,
       d.SpDocIst_ID, d.SpDocState_ID, Cast(d.Name As VarChar(4096)) as Name, Cast(d.Prim As VarChar(4096)) as Prim,
       d.NReg, d.DReg, d.ItemNum, d.Files_ID, d.SpDocsTemplate_ID, d.DELO_ID, d.ForArenda_ID, d.IsDel, d.User_ID,
       d.ChangeDat, d.AddUser_ID, d.AddDat, d.LastAccess, d.Main_ID, d.Linked, d.LinkedName, d.DogNum, d.DogDat,
       d.SubjName, d.SpHozVed_ID, d.FileViewerGUID, d.FileIDForFileViewer, t.CanDocsEdit as TCanEdit,
       Cast(dt.Name As VarChar(1024)) as DocType, Cast(dn.Name As VarChar(64)) as DocNapr, Cast(di.Name As VarChar(1024)) as DocIst, Cast(hv.Name As VarChar(50)) as HozVed, dt.UseItemNum, dn.UseRegInfo,
       dn.WithTime, (Select a.Name From AdmUsers a Where a.ID = d.AddUser_ID) as AddUser,
       (Select a.Name From AdmUsers a Where a.ID = d.User_ID) as ChangeUser,
       Cast(Null as integer) as TransferGNGDocs
  From sysDocsView d
  Left Join SpDocsTemplate t on t.ID = d.SpDocsTemplate_ID
  Left Join SpDocType dt on dt.ID = d.SpDocType_ID
  Left Join SpDocNapr dn on dn.ID = d.SpDocNapr_ID
  Left Join SpDocIst di on di.ID = d.SpDocIst_ID
  Left Join SpHozVed hv on hv.ID = d.SpHozVed_ID
 Where d.Key_ID = :Key_ID
 Order By d.DDoc Desc
