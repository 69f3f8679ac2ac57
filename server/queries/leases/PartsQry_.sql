Select p.*, n.SpNazn_ID, n.Val as NaznVal, Cast(k.Val As Numeric(18,4)) as S, k.BegDat, k.EndDat
  From Parts p
  Left Join SpPartsName pn On pn.ID = p.SpPartsName_ID
  Left Join PartsNazn n On n.ID = (Select Max(n1.ID) From PartsNazn n1
                                    Where n1.Parts_ID = p.ID
                                      And IsNull(n1.BegDat, '19000101') <= GetTekDate()
                                      And IsNull(n1.EndDat, '20790101') >= GetTekDate())
  Left Join Koef k On k.ID = (Select Max(k1.ID) From Koef k1
                               Where k1.Key_ID = p.ID And k1.SpKoef_ID = 3 And IsNull(k1.IsDel, 'N') <> 'Y'
                                 And IsNull(k1.BegDat, '19000101') <= GetTekDate()
                                 And IsNull(k1.EndDat, '20790101') >= GetTekDate())
 Where p.Key_ID = cast(:Key_ID as int)
   And IsNull(p.ArObj_ID, 0) = IsNull(cast(:ArObj_ID as int), 0)
 Order By pn.Name, k.Val
