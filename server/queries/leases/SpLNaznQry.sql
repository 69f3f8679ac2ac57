Select * From SpLNazn
