Select * From Appart Where ID = cast(:ID as int)
