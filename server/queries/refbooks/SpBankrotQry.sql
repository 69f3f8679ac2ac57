Select * From SpBankrot Order By ID
