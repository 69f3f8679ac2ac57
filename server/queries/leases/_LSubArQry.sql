Select x.ID, x.ArSubj_ID, x.ArObj_ID, x.S, x.SpLNazn_ID, x.LastAccess, Cast(x.Dolja_Up As Numeric(19,4)) as Dolja_Up,
       Cast(x.Dolja_Down As Numeric(19,4)) as Dolja_Down, x.SpLZNaznNlg_ID, x.SpLZNazn1_ID, x.SpLZNazn_ID, x.SpLKNazn_ID,
       Cast(x.K As Numeric(27,17)) as K, x.NaznVal, x.IsDel, o.Obj_ID, ad.SpGorod_ID, ad.SpRai_ID, ad.SpStreet_ID, ad.Dom, ad.Litera, ad.AdrOther,
       Cast(o.S As Numeric(19,8)) as ObjS, l.SpKvartal_ID, l.KNum, ad.Kv, ad.SpArea_ID, ad.SpNP_ID, ad.PostIndex,
       ad.DopField1, ad.DopField2, Cast(LGetKvartalNaznVal(l.SpKvartal_ID, x.SpLKNazn_ID, GetTekDate()) As Numeric(18,4)) as KNVal,
       Cast(LGetZonaNaznVal(z.SpZona_ID, x.SpLZNazn_ID, GetTekDate()) As Numeric(18,4)) as ZNVal,
       Cast(LGetZonaNaznNlgVal(z.SpZona_ID, x.SpLZNaznNlg_ID, GetTekDate()) As Numeric(18,4)) as ZNNlgVal,
       Cast(LGetZonaNazn1Val(z.SpZona_ID, x.SpLZNazn1_ID, GetTekDate()) As Numeric(18,4)) as ZN1Val
  From LSubAr x
  Left Join ArObj o On o.ID = x.ArObj_ID
  Left Join Land l On l.ID = o.Obj_ID
  Left Join sysMainAdrView ad On ad.Key_ID = o.Obj_ID
  Left Join Zona z On z.ID = (Select Max(v.ID) From Zona v Where v.Key_ID = o.Obj_ID And v.Arenda_ID Is Null And v.ArObj_ID Is Null
                                 And IsNull(v.BegDat, '19000101') <= GetTekDate() And IsNull(v.EndDat, '20790101') >= GetTekDate())
 Where x.ArSubj_ID = cast(:ArSubj_ID as int)
 Order By x.ID
