Select * From cfg.SpMoreFieldsItems Where SpMoreFields_ID = cast(:SpMoreFields_ID as int) Order By ID
