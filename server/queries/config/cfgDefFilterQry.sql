Select * From cfg.DefFilter Where AdmUsers_ID = cast(:User_ID as int) Order By ID
