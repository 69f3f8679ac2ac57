Select * From Koef
