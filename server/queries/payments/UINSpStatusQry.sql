Select * From UINSpStatus Order By ID
