Select t.*, Cast(GetSpTypeIDList('SpKoef', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpKoef t Order By t.ID
