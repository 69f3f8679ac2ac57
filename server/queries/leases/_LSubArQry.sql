Select * From LSubAr
