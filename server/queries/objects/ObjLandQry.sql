Select x.*, l.SpState_ID, cast(LGetFullKNum(x.Land_ID) as varchar(512)) as FullKNum, Cast(k.Val As Numeric(19,8)) as S,
       ad.Gorod, ad.Rai, ad.Street, ad.Dom, ad.Litera, ad.AdrOther, ad.DopField1, ad.DopField2
  From ObjLand x
  Left Join Land l On l.ID = x.Land_ID
  Left Join LKoef k On k.ID = (Select Max(k1.ID) From LKoef k1
                                Where k1.Key_ID = x.Land_ID And k1.SpKoef_ID = 1 And k1.Arenda_ID Is Null
                                  And k1.ArObj_ID Is Null And IsNull(k1.IsDel, 'N') <> 'Y'
                                  And IsNull(k1.BegDat, '19000101') <= GetTekDate()
                                  And IsNull(k1.EndDat, '20790101') >= GetTekDate())
  Left Join sysMainAdrView ad On ad.Key_ID = x.Land_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.Land_ID
