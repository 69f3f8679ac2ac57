Select * From SpHozVed Order By ID
