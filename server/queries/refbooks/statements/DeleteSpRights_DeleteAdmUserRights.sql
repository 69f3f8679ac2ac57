Delete From AdmUserRights Where IsNull(Sp_ID,0) = :ID And Exists(Select ID From AdmSpUserRights Where ID = AdmUserRights.AdmSpUserRight_ID And SpTableName = :SpTableName)
