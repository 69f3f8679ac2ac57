Select * From SpArDescript Order By ID
