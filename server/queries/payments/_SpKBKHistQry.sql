Select * From SpKBKHist Where Sp_ID = cast(:Sp_ID as int) Order By BegDat, ID
