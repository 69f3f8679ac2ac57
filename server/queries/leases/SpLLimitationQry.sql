Select * From SpLLimitation
