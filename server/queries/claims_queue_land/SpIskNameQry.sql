Select * From SpIskName Order By Name
