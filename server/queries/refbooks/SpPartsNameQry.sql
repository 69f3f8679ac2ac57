Select t.*, Cast(GetSpTypeIDList('SpPartsName', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpPartsName t Order By t.ID
