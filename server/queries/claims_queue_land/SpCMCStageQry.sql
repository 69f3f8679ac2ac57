Select * From SpCMCStage Order By Name
