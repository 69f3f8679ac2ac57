Select * From SpCMCNumOrderBy Order By Name
