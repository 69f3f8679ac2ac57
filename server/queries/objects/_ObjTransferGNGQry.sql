Select cast(null as int) as TransferGNGObj, o.*, cast(RepGetAdrStrEx(o.Obj_ID, 0, 0) as varchar(8000)) as ObjAdr,
       ad.SpRai_ID, Cast(k.Val As Numeric(19,8)) as S, cast(uk.FullName as varchar(512)) as UKName,
       Cast(q.Val As Numeric(19,8)) as SquareRosreestr
  From ObjTransferGNG o
  Left Join sysMainAdrView ad On ad.Key_ID = o.Obj_ID
  Left Join AllKoefView k On k.ID = (Select Max(k1.ID) From AllKoefView k1
                                      Where k1.Key_ID = o.Obj_ID And k1.SpKoef_ID = 1 And k1.Arenda_ID Is Null
                                        And IsNull(k1.BegDat, '19000101') <= GetTekDate()
                                        And IsNull(k1.EndDat, '20790101') >= GetTekDate())
  Left Join AllKoefView q On q.ID = (Select Max(k1.ID) From AllKoefView k1
                                      Join SpKoef sk On sk.ID = k1.SpKoef_ID And sk.WorkName = 'SquareRosreestr'
                                     Where k1.Key_ID = o.Obj_ID And k1.Arenda_ID Is Null
                                       And IsNull(k1.BegDat, '19000101') <= GetTekDate()
                                       And IsNull(k1.EndDat, '20790101') >= GetTekDate())
  Left Join Owners ow On ow.ID = (Select Max(w.ID) From Owners w Join SpOwnerType wt On wt.ID = w.SpOwnerType_ID
                                   Where w.Key_ID = o.Obj_ID And wt.WorkName = 'ManagementCompany'
                                     And IsNull(w.IsDel, 'N') <> 'Y'
                                     And IsNull(w.BegDat, '19000101') <= GetTekDate()
                                     And IsNull(w.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz uk On uk.ID = ow.SpOwner_ID
 Where o.Key_ID = cast(:Key_ID as int)
 Order By o.IsOsn Desc, o.ID
