Select * From SpUserOperType
