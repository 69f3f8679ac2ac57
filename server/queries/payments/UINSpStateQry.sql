Select * From UINSpState Order By ID
