Select * From LArNPSum
