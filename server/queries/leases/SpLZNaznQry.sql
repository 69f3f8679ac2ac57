Select t.*, Cast(GetSpTypeIDList('SpLZNazn', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpLZNazn t
