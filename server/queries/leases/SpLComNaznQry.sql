Select t.*, Cast(GetSpTypeIDList('SpLComNazn', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpLComNazn t
