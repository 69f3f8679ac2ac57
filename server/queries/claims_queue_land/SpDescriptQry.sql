Select * From SpDescript Order By Name
