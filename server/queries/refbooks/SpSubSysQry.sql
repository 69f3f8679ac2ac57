Select * From SpSubSys Order By Name
