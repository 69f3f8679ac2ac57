Select * From SpLZNazn1
