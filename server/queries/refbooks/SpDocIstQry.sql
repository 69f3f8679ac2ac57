Select * From SpDocIst Order By ID
