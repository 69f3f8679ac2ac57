Select * From Zona
