Select * From cfg.Settings
