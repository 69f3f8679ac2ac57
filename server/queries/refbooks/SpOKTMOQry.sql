Select * From SpOKTMO
