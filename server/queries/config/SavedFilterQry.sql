Select * From cfg.SavedFilter Where AdmUsers_ID = cast(:User_ID as int) Order By cfgSpMenu_ID, ID
