Select * From zkSpResult Order By Name
