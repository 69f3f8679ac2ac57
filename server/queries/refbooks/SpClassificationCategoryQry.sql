Select * From SpClassificationCategory Order By ID
