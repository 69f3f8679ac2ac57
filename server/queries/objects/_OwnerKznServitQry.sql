Select * From Servitude Where Owners_ID = cast(:Owners_ID as int) Order By BegDat Desc
