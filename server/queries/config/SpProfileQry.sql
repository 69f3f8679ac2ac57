Select * From SpProfile Order By ID
