Select * From SpIskKat Order By Name
