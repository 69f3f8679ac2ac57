Select * From SpPeriod Order By ID
