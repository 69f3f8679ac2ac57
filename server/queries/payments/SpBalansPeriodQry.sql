Select * From SpBalansPeriod Order By ID
