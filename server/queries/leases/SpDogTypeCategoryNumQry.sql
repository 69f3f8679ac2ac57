Select * From SpDogTypeCategoryNum
