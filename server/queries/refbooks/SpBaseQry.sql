Select * From SpBase Order By ID
