Select p.*, p.Key_ID as Appart_ID, o.SpGorod_ID, o.SpRai_ID, o.SpStreet_ID, o.SpReestr_ID, o.SpPodReestr_ID,
       Cast(o.S As Numeric(19,8)) as S, o.Dom, o.Litera, n.SpNazn_ID, o.AdrOther, cast(o.Name as varchar(1024)) as Name,
       o.FullName, o.Kv, Cast(pk.Val As Numeric(19,8)) as PS, o.PostIndex, o.DopField1, o.DopField2
  From ArObjPartsView p
  Left Join Lateral (Select * From AllObjectsView v Where v.ID = p.Key_ID Offset 0) o On True
  Left Join PartsNazn n On n.ID = (Select Max(n1.ID) From PartsNazn n1 Where n1.Parts_ID = p.ID
                                      And IsNull(n1.BegDat, '19000101') <= GetTekDate() And IsNull(n1.EndDat, '20790101') >= GetTekDate())
  Left Join Koef pk On pk.ID = (Select Max(k1.ID) From Koef k1 Where k1.Key_ID = p.ID And k1.SpKoef_ID = 3
                                   And IsNull(k1.IsDel, 'N') <> 'Y'
                                   And IsNull(k1.BegDat, '19000101') <= GetTekDate() And IsNull(k1.EndDat, '20790101') >= GetTekDate())
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 Order By p.ID
