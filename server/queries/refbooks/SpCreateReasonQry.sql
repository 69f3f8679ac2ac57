Select * From SpCreateReason Order By ID
