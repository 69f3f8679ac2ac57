Select * From LNazn Where Owners_ID = cast(:Owners_ID as int) Order By BegDat Desc
