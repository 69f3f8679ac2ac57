Select * From SpComMember Order By SpCom_ID, Name
