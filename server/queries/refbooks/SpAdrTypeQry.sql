Select * From SpAdrType Order By ID
