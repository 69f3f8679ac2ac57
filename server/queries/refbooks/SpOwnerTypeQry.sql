Select t.*, Cast(GetSpTypeIDList('SpOwnerType', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpOwnerType t Order By t.ID
