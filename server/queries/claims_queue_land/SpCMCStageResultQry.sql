Select * From SpCMCStageResult Order By Name
