Select * From cfg.SavedFilter Where AdmUsers_ID = cast(:Key_ID as int) Order By cfgSpMenu_ID, ID
