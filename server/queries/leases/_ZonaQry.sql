Select * From Zona Where ArObj_ID = cast(:ArObj_ID as int) Order By BegDat Desc
