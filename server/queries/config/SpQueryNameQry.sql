Select * From cfg.SpQueryName Order By ID
