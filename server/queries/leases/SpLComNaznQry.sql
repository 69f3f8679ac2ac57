Select * From SpLComNazn
