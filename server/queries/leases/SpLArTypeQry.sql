Select * From SpLArType
