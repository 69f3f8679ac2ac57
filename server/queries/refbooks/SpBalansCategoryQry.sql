Select * From SpBalansCategory Order By ID
