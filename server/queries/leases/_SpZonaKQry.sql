Select * From SpZonaK
