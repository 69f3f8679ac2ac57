Select t.*, Cast(GetSpTypeIDList('SpPomType', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpPomType t Order By t.ID
