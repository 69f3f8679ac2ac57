Select * From zkSpEtapCreateConditions Order By ID
