Select * From SpKoefOther Order By ID
