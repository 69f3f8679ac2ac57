Select t.*, Cast(GetSpTypeIDList('SpDocNapr', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpDocNapr t
