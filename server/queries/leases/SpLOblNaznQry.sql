Select * From SpLOblNazn
