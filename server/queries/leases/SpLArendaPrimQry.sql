Select * From SpLArendaPrim
