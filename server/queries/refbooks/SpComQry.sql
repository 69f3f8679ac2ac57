Select t.*, Cast(GetSpTypeIDList('SpCom', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpCom t Order By t.Name
