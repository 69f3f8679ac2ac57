Select * From SpLBegMoment
