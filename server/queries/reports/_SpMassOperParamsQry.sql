Select * From SpMassOperParams Order By SpMassOper_ID, ID
