Select t.*, Cast(GetSpTypeIDList('SpArhReason', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpArhReason t Order By t.ID
