Select * From SpCMCKindGroup Order By Name
