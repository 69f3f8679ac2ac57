Select * From LArSum
