Select * From SpLZNaznNlgK
