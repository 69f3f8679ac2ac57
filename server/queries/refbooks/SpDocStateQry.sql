Select * From SpDocState Order By ID
