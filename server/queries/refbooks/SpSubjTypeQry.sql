Select * From SpSubjType Order By ID
