Select * From buhSpTrans Order By ID
