Select * From cfg.DefFilter Where cfgSpDefFilter_ID = cast(:cfgSpDefFilter_ID as int) Order By ID
