Select * From SpVidD Order By ID
