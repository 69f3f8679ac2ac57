Select * From SpFormatReport Order By ID
