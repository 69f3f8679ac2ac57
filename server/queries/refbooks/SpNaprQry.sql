Select * From SpNapr Order By ID
