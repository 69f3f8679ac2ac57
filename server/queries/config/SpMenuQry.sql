Select * From cfg.SpMenu Order By cfgSpMenuGroup_ID, OrderBy, ID
