Select * From cfg.SpMoreFields Order By ID
