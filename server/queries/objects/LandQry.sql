Select * From Land Where ID = cast(:ID as int)
