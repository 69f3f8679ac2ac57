Select * From krSpReestr Order By ID
