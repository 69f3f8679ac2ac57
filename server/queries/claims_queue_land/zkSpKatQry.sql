Select t.*, Cast(GetSpTypeIDList('zkSpKat', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From zkSpKat t Order By t.Name
