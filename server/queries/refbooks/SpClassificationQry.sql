Select * From SpClassification Order By ID
