Select * From krSpNPType Order By Name
