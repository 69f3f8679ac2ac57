Select * From SpUNPState Order By ID
