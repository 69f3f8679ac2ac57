Select * From Koef Where Key_ID = cast(:Key_ID as int) Order By SpKoef_ID, BegDat Desc
