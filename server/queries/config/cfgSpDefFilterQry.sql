Select * From cfg.SpDefFilter Order By Name
