Select * From SpLNaznK
