Select * From BuhBlockSum Order By ID
