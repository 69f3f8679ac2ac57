Select * From SpArea Order By ID
