Select * From LArenda
