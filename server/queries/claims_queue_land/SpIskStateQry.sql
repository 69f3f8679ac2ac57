Select * From SpIskState Order By Name
