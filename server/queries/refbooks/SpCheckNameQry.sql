Select t.*, Cast(GetSpTypeIDList('SpCheckName', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpCheckName t Order By t.ID
