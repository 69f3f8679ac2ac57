Select * From SpPlatOperType Order By ID
