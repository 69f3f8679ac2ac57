Select * From SpDogTypeCategory
