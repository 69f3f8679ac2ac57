Select * From SpPaspType Order By ID
