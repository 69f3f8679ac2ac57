Select * From SpUNPThreme Order By ID
