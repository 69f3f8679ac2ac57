Select * From SpProcAfterReport Order By Name
