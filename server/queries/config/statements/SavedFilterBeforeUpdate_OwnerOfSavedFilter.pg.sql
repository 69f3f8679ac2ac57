select AdmUsers_ID from cfg.SavedFilter where ID = :ID
