Select * From SpPeriodType Order By ID
