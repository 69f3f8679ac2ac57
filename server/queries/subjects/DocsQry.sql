Select d.*, t.CanDocsEdit as TCanEdit,
       Cast(dt.Name As VarChar(1024)) as DocType, Cast(dn.Name As VarChar(64)) as DocNapr, Cast(di.Name As VarChar(1024)) as DocIst, Cast(hv.Name As VarChar(50)) as HozVed, dt.UseItemNum, dn.UseRegInfo,
       dn.WithTime, (Select a.Name From AdmUsers a Where a.ID = d.AddUser_ID) as AddUser,
       (Select a.Name From AdmUsers a Where a.ID = d.User_ID) as ChangeUser
  From sysDocsView d
  Left Join SpDocsTemplate t on t.ID = d.SpDocsTemplate_ID
  Left Join SpDocType dt on dt.ID = d.SpDocType_ID
  Left Join SpDocNapr dn on dn.ID = d.SpDocNapr_ID
  Left Join SpDocIst di on di.ID = d.SpDocIst_ID
  Left Join SpHozVed hv on hv.ID = d.SpHozVed_ID
 Where (d.Key_ID = :Main_ID or d.Main_ID = :Main_ID) and d.KeyKind = coalesce(cast(:KeyKind as int), 0)
   -- the keys those documents can have (the card's own and its records'): found by the documents' index, not
   -- by working out every document's main record
   and d.Key_ID = any(array(select cast(:Main_ID as int)
                            union select v.ID from AllReestrTableView v where v.Main_ID = cast(:Main_ID as int)))
 Order By d.Linked, d.Key_ID, d.DDoc Desc
