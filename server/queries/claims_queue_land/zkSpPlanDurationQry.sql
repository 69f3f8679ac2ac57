Select t.*, Cast(GetSpTypeIDList('zkSpPlanDuration', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From zkSpPlanDuration t Order By t.Name
