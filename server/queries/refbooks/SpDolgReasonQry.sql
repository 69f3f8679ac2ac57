Select * From SpDolgReason Order By ID
