Select * From SpSudResult Order By Name
