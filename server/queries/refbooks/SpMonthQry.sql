Select * From SpMonth
