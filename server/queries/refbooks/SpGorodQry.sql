Select * From SpGorod Order By ID
