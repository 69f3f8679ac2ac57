Select * From SpPlanStruct Order By ID
