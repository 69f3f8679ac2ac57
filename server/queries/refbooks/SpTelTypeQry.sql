Select * From SpTelType
