Select * From SpIskPrimName Order By Name
