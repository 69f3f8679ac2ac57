Select * From SpCom Order By Name
