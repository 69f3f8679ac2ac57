Select * From SpLZNaznK
