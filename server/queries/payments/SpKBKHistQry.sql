Select * From SpKBKHist Order By Sp_ID, BegDat, ID
