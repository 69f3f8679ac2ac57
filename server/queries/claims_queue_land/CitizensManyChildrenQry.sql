Select /*Begin_Top*/ /*End_Top*/ m.ID, m.SpCMCKind_ID, m.UrFiz_ID, m.Number, m.SpState_ID, m.DatIn, m.DatOut, m.SpCMCReasonIn_ID,
       m.SpCMCReasonOut_ID, m.DocCollectionDat, m.DocsIn_ID, m.DocsOut_ID, m.Prim, m.SpCMCKatLgot_ID, m.Obj_ID,
       m.SpCMCIncomingWay_ID, m.SpCMCDocCompleteness_ID, m.EGRPSpCMCRequestForm_ID, m.EGRPDatOut, m.EGRPDatIn,
       m.ZUSpCMCRequestForm_ID, m.ZUDatOut, m.ZUDatIn, m.NReestr, m.LastAccess, m.KatLgot, m.FamilyComposition,
       m.FirstNumber, m.SpCMCKind_ID as SpReestr_ID, u.FullName as Citizen, di.NDoc as NDocIn,
       di.DDoc as DDocIn, do_.NDoc as NDocOut, do_.DDoc as DDocOut,
       cast(GetFAdressMask(m.Obj_ID, 0, IsNull(ra.AdrMask, rl.AdrMask)) as varchar(8000)) as ObjAdr,
       z.DDoc as ZayavkaDat, z.NDoc as ZayavkaNum, zn.WithTime as DZWithTime,
       cast(GetFAdressMask(m.UrFiz_ID, 0, ru.AdrMask) as varchar(8000)) as CitizenAdr, u.DatR as CitizenDatR, u.PaspSer,
       u.PaspNum, u.PaspDat, u.PaspOrg, u.PaspOrgCode, Cast(pt.Name As VarChar(64)) as PaspType, cast(bc.BarCode as varchar(20)) as BarCode,
       Cast(IsNull(k.Val, m.ObjS) As Numeric(18,4)) as ObjS
  From /*Begin_From*/CitizensManyChildren m/*End_From*/
  Left Join UrFiz u On u.ID = m.UrFiz_ID
  Left Join SpReestr ru On ru.ID = u.SpReestr_ID
  Left Join SpPaspType pt On pt.ID = u.SpPaspType_ID
  Left Join Docs di On di.ID = m.DocsIn_ID
  Left Join Docs do_ On do_.ID = m.DocsOut_ID
  Left Join Appart a On a.ID = m.Obj_ID
  Left Join SpReestr ra On ra.ID = a.SpReestr_ID
  Left Join Land l On l.ID = m.Obj_ID
  Left Join SpReestr rl On rl.ID = l.SpReestr_ID
  Left Join Docs z On z.ID = (Select Max(d1.ID) From Docs d1 Join SpDocNapr n1 On n1.ID = d1.SpDocNapr_ID
                               Where d1.Key_ID = m.ID And n1.WorkName = 'ZayavkaOchered'
                                 And IsNull(d1.DDoc, '19000101') = (Select Max(IsNull(d2.DDoc, '19000101')) From Docs d2
                                                     Join SpDocNapr n2 On n2.ID = d2.SpDocNapr_ID
                                                    Where d2.Key_ID = m.ID And n2.WorkName = 'ZayavkaOchered'))
  Left Join SpDocNapr zn On zn.ID = z.SpDocNapr_ID
  Left Join BarCode bc On bc.ID = (Select Max(b.ID) From BarCode b Where b.Owner_ID = m.ID)
  Left Join AllKoefView k On k.ID = (Select Max(k1.ID) From AllKoefView k1
                                      Where k1.Key_ID = m.Obj_ID And k1.SpKoef_ID = 1 And k1.Arenda_ID Is Null
                                        And IsNull(k1.BegDat, '19000101') <= GetTekDate()
                                        And IsNull(k1.EndDat, '20790101') >= GetTekDate())
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/ /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By m.Number
