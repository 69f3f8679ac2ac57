Select * From SpLArDogType
