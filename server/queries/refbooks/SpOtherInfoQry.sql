Select * From SpOtherInfo Order By ID
