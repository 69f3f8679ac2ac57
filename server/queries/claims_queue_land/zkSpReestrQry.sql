Select * From zkSpReestr Order By Name
