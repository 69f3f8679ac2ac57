Select * From SpSubSysObj Order By SpSubSys_ID, Name
