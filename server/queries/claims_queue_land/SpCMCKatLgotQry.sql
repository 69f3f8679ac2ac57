Select * From SpCMCKatLgot Order By Name
