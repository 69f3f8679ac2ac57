Select * From SpPomType Order By ID
