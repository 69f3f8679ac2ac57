Select * From SpReestrCategory Order By ID
