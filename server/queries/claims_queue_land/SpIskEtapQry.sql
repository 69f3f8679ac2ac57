Select * From SpIskEtap Order By Name
