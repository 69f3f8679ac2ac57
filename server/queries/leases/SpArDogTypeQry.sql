Select * From SpArDogType
