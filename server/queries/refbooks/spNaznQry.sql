Select t.*, Cast(GetSpTypeIDList('SpNazn', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpNazn t Order By t.ID
