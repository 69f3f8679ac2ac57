Select * From SpDocName Order By ID
