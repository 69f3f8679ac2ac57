Select * From SpBankrotState Order By ID
