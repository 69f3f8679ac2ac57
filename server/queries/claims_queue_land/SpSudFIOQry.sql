Select * From SpSudFIO Order By Name
