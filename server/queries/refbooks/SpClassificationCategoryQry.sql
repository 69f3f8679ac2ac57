Select t.*, Cast(GetSpTypeIDList('SpClassificationCategory', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpClassificationCategory t Order By t.ID
