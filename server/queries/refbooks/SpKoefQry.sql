Select * From SpKoef Order By ID
