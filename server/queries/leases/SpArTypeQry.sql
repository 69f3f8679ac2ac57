Select * From SpArType
