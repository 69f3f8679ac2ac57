Select * From Docs Where ID = :ID
