Select * From LKoef
