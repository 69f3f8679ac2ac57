Select * From SpLZNazn1K
