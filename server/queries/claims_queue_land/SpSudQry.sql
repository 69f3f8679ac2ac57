Select * From SpSud Order By Name
