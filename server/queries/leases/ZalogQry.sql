Select * From Arenda
