Select * From SpCMCRequestForm Order By Name
