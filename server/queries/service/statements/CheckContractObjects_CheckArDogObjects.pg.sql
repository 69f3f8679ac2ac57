select * from CheckArDogObjects(:ArID)
