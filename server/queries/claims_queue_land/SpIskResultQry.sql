Select * From SpIskResult Order By Name
