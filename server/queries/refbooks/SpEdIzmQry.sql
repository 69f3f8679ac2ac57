Select * From SpEdIzm Order By ID
