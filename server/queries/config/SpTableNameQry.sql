Select * From cfg.SpTableName Order By ID
