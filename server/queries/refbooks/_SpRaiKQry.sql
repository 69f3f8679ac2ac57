Select * From SpRaiK Where Sp_ID = cast(:Sp_ID as int) Order By BegDat Desc, ID
