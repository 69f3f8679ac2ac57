Select * From SpBegMoment Order By ID
