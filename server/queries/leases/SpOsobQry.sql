Select * From SpOsob
