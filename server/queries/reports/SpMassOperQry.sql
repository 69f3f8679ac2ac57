Select * From SpMassOper Order By OrderField, Name
