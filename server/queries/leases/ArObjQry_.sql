Select x.ID, x.Key_ID, x.Arenda_ID, x.Obj_ID, Cast(x.S As Numeric(18,4)) as S, x.IsOsn, x.LastAccess, x.BegDat, x.EndDat,
       x.FromTo, x.Parent_ID, x.Location, x.SpZona_ID, x.IsDel, o.SpReestr_ID, o.SpPodReestr_ID, o.Main_ID, o.SpState_ID,
       o.SpArea_ID, o.SpGorod_ID, o.SpRai_ID, o.SpStreet_ID, o.SpNP_ID, o.Dom, o.Litera, o.Kv, o.AdrOther, o.Korpus,
       o.PostIndex, o.Room, o.DopField1, o.DopField2, cast(o.Name as varchar(1024)) as ObjName,
       cast(IsNull(ap.OtherInfo, ld.OtherInfo) as varchar(8000)) as OtherInfo, o.SpKvartal_ID, o.KNum, kz.SpKatZem_ID,
       Cast(od.Dolja_Up As Numeric(19,4)) as Dolja_Up, Cast(od.Dolja_Down As Numeric(19,4)) as Dolja_Down, Cast(kv.Area As VarChar(6)) as Area,
       Cast(kv.Name As VarChar(10)) as Kvartal, cast(IsNull(ap.IsSMBusiness, ld.IsSMBusiness) as varchar(1)) as IsSMBusiness,
       cast(null as numeric(18,2)) as BalCost, cast(null as numeric(18,2)) as OstCost, bu.FullName as BalName,
       bu.ID as BalID, bu.INN as BalINN, bo.BegDat as BalBegDat, cast(o.NReestr as varchar(32)) as NReestr, bo.InvNum,
       ld.Descript
  From ArObj x
  Left Join Lateral (Select * From AllObjectsView v Where v.ID = x.Obj_ID Offset 0) o On True
  Left Join Appart ap On ap.ID = x.Obj_ID
  Left Join Land ld On ld.ID = x.Obj_ID
  Left Join SpKvartal kv On kv.ID = o.SpKvartal_ID
  Left Join KatZem kz On kz.ID = (Select Max(z.ID) From KatZem z Where z.Key_ID = x.Obj_ID
                                     And IsNull(z.BegDat, '19000101') <= GetTekDate() And IsNull(z.EndDat, '20790101') >= GetTekDate())
  Left Join ArObj_Dolja od On od.ID = (Select Max(d.ID) From ArObj_Dolja d Where d.Key_ID = x.ID
                                          And IsNull(d.BegDat, '19000101') <= GetTekDate() And IsNull(d.EndDat, '20790101') >= GetTekDate())
  Left Join Owners bo On bo.ID = (Select Max(w.ID) From Owners w Where w.Key_ID = x.Obj_ID And w.SpOwnerType_ID = 1
                                     And w.SpOwner_ID >= 0 And IsNull(w.IsDel, 'N') <> 'Y'
                                     And IsNull(w.BegDat, '19000101') <= GetTekDate() And IsNull(w.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz bu On bu.ID = bo.SpOwner_ID
 Where x.Key_ID = cast(:Key_ID as int)
   And (cast(:FromTo as boolean) Is Null Or IsNull(x.FromTo, false) = cast(:FromTo as boolean))
 Order By x.IsOsn Desc, x.ID
