Select ID From Docs Where ID = :ID
