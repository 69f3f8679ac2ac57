Select * From SpCMCIncomingWay Order By Name
