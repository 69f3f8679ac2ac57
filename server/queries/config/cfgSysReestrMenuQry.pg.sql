Select * From cfg.SpMenuTableFunc(1, False)
