Select x.ID, x.Key_ID, x.Arenda_ID, x.ArObj_ID, x.Owners_ID, x.SpLComNazn_ID, x.SpLOblNazn_ID, x.SpLNazn_ID,
       x.SpLKNazn_ID, x.SpLZNazn_ID, x.SpLZNaznNlg_ID, x.SpLZNazn1_ID, x.Val, Cast(x.Dolja_Up As Numeric(19,4)) as Dolja_Up,
       Cast(x.Dolja_Down As Numeric(19,4)) as Dolja_Down, x.BegDat, x.EndDat, x.Prim, x.LastAccess, x.SpLArDogType_ID,
       l.SpKvartal_ID, l.KNum, Cast(LGetKvartalNaznVal(l.SpKvartal_ID, x.SpLKNazn_ID, GetTekDate()) As Numeric(18,4)) as LKNaznVal,
       Cast(LGetZonaNaznVal(z.SpZona_ID, x.SpLZNazn_ID, GetTekDate()) As Numeric(18,4)) as LZNaznVal,
       Cast(LGetZonaNaznNlgVal(z.SpZona_ID, x.SpLZNaznNlg_ID, GetTekDate()) As Numeric(18,4)) as LZNaznNlgVal,
       Cast(LGetZonaNazn1Val(z.SpZona_ID, x.SpLZNazn1_ID, GetTekDate()) As Numeric(18,4)) as LZNazn1Val
  From LNazn x
  Left Join Land l On l.ID = x.Key_ID
  Left Join Zona z On z.ID = (Select Max(v.ID) From Zona v Where v.Key_ID = x.Key_ID And v.Arenda_ID Is Null And v.ArObj_ID Is Null
                                 And IsNull(v.BegDat, '19000101') <= GetTekDate() And IsNull(v.EndDat, '20790101') >= GetTekDate())
 Where x.Key_ID = cast(:Key_ID as int) And IsNull(x.ArObj_ID, 0) = IsNull(cast(:ArObj_ID as int), 0)
   And x.Owners_ID Is Null
 Order By x.BegDat Desc, x.ID
