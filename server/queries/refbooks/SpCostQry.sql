Select * From SpCost Order By ID
