Select t.*, Cast(GetSpTypeIDList('SpDocType', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpDocType t Order By t.ID
