Select * From Build Where ID = cast(:ID as int)
