Select * From SpLKNazn Order By ID
