Select * From SpIskEtapResolution Order By Name
