Select M.*, de.NDoc, de.DDoc, de.NKar, dc.NDoc as NAct, dc.DDoc as DAct, dc.NKar as NKarAct, mo.Obj_ID, ad.SpRai_ID,
       Cast((Select Sum(k.Val) From ObjTransferGNG o
               Join AllKoefView k On k.Key_ID = o.Obj_ID And k.SpKoef_ID = 1 And k.Arenda_ID Is Null
              Where o.Key_ID = M.ID
                And IsNull(k.BegDat, '19000101') <= GetTekDate() And IsNull(k.EndDat, '20790101') >= GetTekDate()) As Numeric(18,4)) as S,
       cast((Select Count(*) From ObjTransferGNG o Where o.Key_ID = M.ID) as int) as ObjCount,
       cast(GetTransferGNGAdr(M.ID) as varchar(8000)) as ObjAdr, cast(uk.FullName as varchar(512)) as UKName,
       Cast((Select Sum(k.Val) From ObjTransferGNG o
               Join AllKoefView k On k.Key_ID = o.Obj_ID And k.Arenda_ID Is Null
               Join SpKoef sk On sk.ID = k.SpKoef_ID And sk.WorkName = 'SquareRosreestr'
              Where o.Key_ID = M.ID
                And IsNull(k.BegDat, '19000101') <= GetTekDate() And IsNull(k.EndDat, '20790101') >= GetTekDate()) As Numeric(18,4)) as SquareRosreestr
  From TransferGNG M
  Left Join Docs de On de.ID = (Select Max(d1.ID) From Docs d1 Join SpDocNapr n1 On n1.ID = d1.SpDocNapr_ID
                                 Where d1.Key_ID = M.ID And n1.WorkName = 'TransferGNG_Entitlement'
                                   And IsNull(d1.DDoc, '19000101') = (Select Max(IsNull(d2.DDoc, '19000101')) From Docs d2
                                                       Join SpDocNapr n2 On n2.ID = d2.SpDocNapr_ID
                                                      Where d2.Key_ID = M.ID And n2.WorkName = 'TransferGNG_Entitlement'))
  Left Join Docs dc On dc.ID = (Select Max(d1.ID) From Docs d1 Join SpDocNapr n1 On n1.ID = d1.SpDocNapr_ID
                                 Where d1.Key_ID = M.ID And n1.WorkName = 'TransferGNG_Commissioning'
                                   And IsNull(d1.DDoc, '19000101') = (Select Max(IsNull(d2.DDoc, '19000101')) From Docs d2
                                                       Join SpDocNapr n2 On n2.ID = d2.SpDocNapr_ID
                                                      Where d2.Key_ID = M.ID And n2.WorkName = 'TransferGNG_Commissioning'))
  Left Join ObjTransferGNG mo On mo.ID = (Select Min(o1.ID) From ObjTransferGNG o1 Where o1.Key_ID = M.ID And o1.IsOsn = 'Y')
  Left Join sysMainAdrView ad On ad.Key_ID = mo.Obj_ID
  Left Join Owners ow On ow.ID = (Select Max(w.ID) From Owners w Join SpOwnerType wt On wt.ID = w.SpOwnerType_ID
                                   Where w.Key_ID = mo.Obj_ID And wt.WorkName = 'ManagementCompany'
                                     And IsNull(w.IsDel, 'N') <> 'Y'
                                     And IsNull(w.BegDat, '19000101') <= GetTekDate()
                                     And IsNull(w.EndDat, '20790101') >= GetTekDate())
  Left Join UrFiz uk On uk.ID = ow.SpOwner_ID
 Where (Coalesce(cast(:Obj_ID as int), -1) = -1 Or M.NGObj_ID = cast(:Obj_ID as int)
    Or Exists (Select 1 From ObjTransferGNG o Where o.Key_ID = M.ID And o.Obj_ID = cast(:Obj_ID as int))) /*Begin_Where*/ /*End_Where*/
 Order By M.ID
