Select t.*, Cast(GetSpTypeIDList('SpLArType', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpLArType t
