Select ID, Name, cfgSpTableName_ID, WorkName, SpReestrFieldName, LastAccess From cfg.SpQueryName Order By ID
