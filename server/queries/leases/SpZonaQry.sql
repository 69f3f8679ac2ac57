Select t.*, Cast(GetSpTypeIDList('SpZona', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpZona t
