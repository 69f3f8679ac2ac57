Select * From SpVidSob Order By ID
