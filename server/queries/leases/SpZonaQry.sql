Select * From SpZona
