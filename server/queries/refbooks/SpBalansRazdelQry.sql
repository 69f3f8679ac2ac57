Select * From SpBalansRazdel Order By ID
