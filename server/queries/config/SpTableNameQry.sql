Select ID, Name, Description, TableName, WorkName, LastAccess From cfg.SpTableName Order By ID
