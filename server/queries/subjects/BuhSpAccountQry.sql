Select * From buhSpAccount Order By Name
