Select * From SpSeller Order By Name
