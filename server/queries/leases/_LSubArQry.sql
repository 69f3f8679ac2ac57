Select x.ID, x.ArSubj_ID, x.ArObj_ID, x.S, x.SpLNazn_ID, x.LastAccess, cast(x.Dolja_Up as numeric(20,4)) as Dolja_Up,
       cast(x.Dolja_Down as numeric(20,4)) as Dolja_Down, x.SpLZNaznNlg_ID, x.SpLZNazn1_ID, x.SpLZNazn_ID, x.SpLKNazn_ID,
       x.K, x.NaznVal, x.IsDel, o.Obj_ID, ad.SpGorod_ID, ad.SpRai_ID, ad.SpStreet_ID, ad.Dom, ad.Litera, ad.AdrOther,
       cast(o.S as numeric(20,4)) as ObjS, l.SpKvartal_ID, l.KNum, ad.Kv, ad.SpArea_ID, ad.SpNP_ID, ad.PostIndex,
       ad.DopField1, ad.DopField2, LGetKvartalNaznVal(l.SpKvartal_ID, x.SpLKNazn_ID, GetTekDate()) as KNVal,
       LGetZonaNaznVal(z.SpZona_ID, x.SpLZNazn_ID, GetTekDate()) as ZNVal,
       LGetZonaNaznNlgVal(z.SpZona_ID, x.SpLZNaznNlg_ID, GetTekDate()) as ZNNlgVal,
       LGetZonaNazn1Val(z.SpZona_ID, x.SpLZNazn1_ID, GetTekDate()) as ZN1Val
  From LSubAr x
  Left Join ArObj o On o.ID = x.ArObj_ID
  Left Join Land l On l.ID = o.Obj_ID
  Left Join sysMainAdrView ad On ad.Key_ID = o.Obj_ID
  Left Join Zona z On z.ID = (Select Max(v.ID) From Zona v Where v.Key_ID = o.Obj_ID And v.Arenda_ID Is Null And v.ArObj_ID Is Null
                                 And IsNull(v.BegDat, '19000101') <= GetTekDate() And IsNull(v.EndDat, '20790101') >= GetTekDate())
 Where x.ArSubj_ID = cast(:ArSubj_ID as int)
 Order By x.ID
