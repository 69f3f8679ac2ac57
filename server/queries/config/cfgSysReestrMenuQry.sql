Select * From cfg.SpMenuTableFunc(1, 0)
