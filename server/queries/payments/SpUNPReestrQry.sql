Select * From SpUNPReestr Order By ID
