Select * From SpAllArDogType Order By ID
