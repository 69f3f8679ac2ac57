Select * From SpLZNaznNlg
