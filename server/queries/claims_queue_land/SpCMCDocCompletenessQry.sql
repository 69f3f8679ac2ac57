Select * From SpCMCDocCompleteness Order By Name
