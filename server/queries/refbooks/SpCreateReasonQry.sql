Select t.*, Cast(GetSpTypeIDList('SpCreateReason', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpCreateReason t Order By t.ID
