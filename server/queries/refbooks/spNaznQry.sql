Select * From SpNazn Order By ID
