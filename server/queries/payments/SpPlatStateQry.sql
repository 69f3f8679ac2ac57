Select * From SpPlatState Order By ID
