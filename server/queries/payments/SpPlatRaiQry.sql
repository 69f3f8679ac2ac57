Select * From SpPlatRai Order By ID
