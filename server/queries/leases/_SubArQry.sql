Select * From SubAr
