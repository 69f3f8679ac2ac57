Select * From SpSudKat Order By Name
