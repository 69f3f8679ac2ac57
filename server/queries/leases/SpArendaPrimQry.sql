Select * From SpArendaPrim
