Select * From SpMemorialKat Order By Name
