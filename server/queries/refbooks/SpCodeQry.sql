Select t.*, Cast(GetSpTypeIDList('SpCode', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpCode t Order By t.ID
