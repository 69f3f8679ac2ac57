Select t.*, Cast(GetSpTypeIDList('SpLZNaznNlg', t.ID) As VarChar(2048)) as Calc_AdmSpTypeIDList From SpLZNaznNlg t
