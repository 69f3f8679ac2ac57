Select * From zkSpPrescript Order By Name
