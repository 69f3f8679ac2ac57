Select * From SpCMCKind Order By Name
