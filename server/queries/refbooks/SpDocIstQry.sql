Select t.*, Cast(GetSpTypeIDList('SpDocIst', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpDocIst t Order By t.ID
