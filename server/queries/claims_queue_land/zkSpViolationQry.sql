Select t.*, Cast(GetSpTypeIDList('zkSpViolation', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From zkSpViolation t Order By t.Name
