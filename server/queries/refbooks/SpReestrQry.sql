Select * From SpReestr Order By ID
