Select * From SpMainNPType Order By ID
