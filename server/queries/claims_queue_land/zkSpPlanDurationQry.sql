Select * From zkSpPlanDuration Order By Name
