Select t.*, Cast(GetSpTypeIDList('SpArType', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpArType t
