Select t.*, Cast(GetSpTypeIDList('SpServitudeReason', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpServitudeReason t Order By t.ID
