Select * From SpLOsob
