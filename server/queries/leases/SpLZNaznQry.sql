Select * From SpLZNazn
