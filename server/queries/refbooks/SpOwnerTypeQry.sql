Select * From SpOwnerType Order By ID
