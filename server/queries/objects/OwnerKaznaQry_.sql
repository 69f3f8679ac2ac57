Select * From sysOwnersView Where Key_ID = cast(:Key_ID as int) Order By SpOwnerType_ID, BegDat Desc
