Select * From cfg.SpMenuGroup Order By ID
