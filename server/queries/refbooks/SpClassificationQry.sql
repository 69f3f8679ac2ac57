Select t.*, Cast(GetSpTypeIDList('SpClassification', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpClassification t Order By t.ID
