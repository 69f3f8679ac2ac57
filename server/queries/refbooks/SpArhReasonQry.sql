Select * From SpArhReason Order By ID
