Select * From SpBalans Order By ID
