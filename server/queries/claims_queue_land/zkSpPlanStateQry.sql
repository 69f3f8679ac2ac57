Select * From zkSpPlanState Order By Name
