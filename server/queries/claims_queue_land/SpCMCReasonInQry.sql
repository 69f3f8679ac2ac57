Select * From SpCMCReasonIn Order By Name
