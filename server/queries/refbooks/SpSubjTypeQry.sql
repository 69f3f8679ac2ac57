Select t.*, Cast(GetSpTypeIDList('SpSubjType', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpSubjType t Order By t.ID
