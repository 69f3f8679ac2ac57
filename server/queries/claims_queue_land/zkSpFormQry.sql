Select t.*, Cast(GetSpTypeIDList('zkSpForm', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From zkSpForm t Order By t.Name
