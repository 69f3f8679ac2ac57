Select * From sysNReestrView Where Key_ID = cast(:Key_ID as int) Order By BegDat Desc
