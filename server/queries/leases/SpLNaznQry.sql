Select t.*, Cast(GetSpTypeIDList('SpLNazn', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpLNazn t
