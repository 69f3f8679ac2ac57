Select t.*, Cast(GetSpTypeIDList('SpCost', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpCost t Order By t.ID
