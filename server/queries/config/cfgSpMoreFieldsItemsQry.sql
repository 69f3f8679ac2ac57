Select * From cfg.SpMoreFieldsItems Where SpMoreFields_ID = cast(:ID as int) Order By ID
