Select * From SpNP Order By ID
