Select * From Parts
