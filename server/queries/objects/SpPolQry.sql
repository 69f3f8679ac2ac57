Select * From spPol Order By Name
