Select * From SpCMCReasonOut Order By Name
