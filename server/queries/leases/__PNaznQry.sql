Select * From PartsNazn Where Parts_ID = cast(:Parts_ID as int) Order By BegDat Desc, ID
