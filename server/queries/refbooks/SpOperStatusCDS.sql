Select * From SpOperStatus Order By ID
