Select * From LNazn
