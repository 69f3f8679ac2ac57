Select * From SpQType Order By ID
