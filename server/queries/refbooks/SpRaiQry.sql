Select * From SpRai Order By ID
