Select x.ID, x.zkMain_ID, x.Obj_ID, x.Arenda_ID, x.MeasureMade_ID, x.zkSpToolsMeasure_ID,
       Cast(x.MeasureS As Numeric(19,8)) as MeasureS, x.MeasureSpecNotes, x.InspectionPrim, x.ViolationText, x.FineSum,
       x.Prim, x.LastAccess, cast(Left(RepGetAdrStrEx(x.Obj_ID, 3, 0), 2048) as varchar(2048)) as ObjAdr,
       cast(l.NormalKNum as varchar(64)) as FullKNum, l.Descript, cast(kz.Name as varchar(512)) as KatZem,
       Cast(k.Val As Numeric(19,8)) as S,
       cast(Case When Exists (Select 1 From zkViolation v Where v.zkObj_ID = x.ID) Then 'Y' Else 'N' End as varchar(1))
         as IsViolation
  From zkObj x
  Left Join Land l On l.ID = x.Obj_ID
  Left Join KatZem z On z.ID = (Select Max(z1.ID) From KatZem z1
                                 Where z1.Key_ID = x.Obj_ID
                                   And IsNull(z1.BegDat, '19000101') <= GetTekDate()
                                   And IsNull(z1.EndDat, '20790101') >= GetTekDate())
  Left Join SpKatZem kz On kz.ID = z.SpKatZem_ID
  Left Join AllKoefView k On k.ID = (Select Max(k1.ID) From AllKoefView k1
                                      Where k1.Key_ID = x.Obj_ID And k1.SpKoef_ID = 1 And k1.Arenda_ID Is Null
                                        And IsNull(k1.BegDat, '19000101') <= GetTekDate()
                                        And IsNull(k1.EndDat, '20790101') >= GetTekDate())
 Where x.zkMain_ID = cast(:ID as int)
 Order By x.ID
