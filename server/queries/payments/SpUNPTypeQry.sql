Select * From SpUNPType Order By ID
