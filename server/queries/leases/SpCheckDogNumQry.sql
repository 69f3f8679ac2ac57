Select * From SpCheckDogNum
