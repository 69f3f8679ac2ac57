Select * From Nazn
