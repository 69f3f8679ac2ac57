Select * From SpBank Order By ID
