Select * From SpFamily Order By Name
