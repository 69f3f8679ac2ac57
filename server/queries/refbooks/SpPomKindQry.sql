Select t.*, Cast(GetSpTypeIDList('SpPomKind', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpPomKind t Order By t.ID
