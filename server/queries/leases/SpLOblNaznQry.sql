Select t.*, Cast(GetSpTypeIDList('SpLOblNazn', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpLOblNazn t
