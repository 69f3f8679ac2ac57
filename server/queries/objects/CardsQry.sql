Select * From Cards Where ID = cast(:ID as int)
