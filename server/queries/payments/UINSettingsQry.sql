Select s.ID, s.KaznachName, s.KaznachCode, s.StartDat, Cast(s.IsActive as varchar(8000)) as IsActive,
       Cast(s.CodeGlavBuhAdmDohod as varchar(8000)) as CodeGlavBuhAdmDohod, Cast(s.GISGMP_TOFK as varchar(8000)) as GISGMP_TOFK,
       Cast(s.GISGMP_FOName as varchar(8000)) as GISGMP_FOName, Cast(s.GISGMP_LSvFO as varchar(8000)) as GISGMP_LSvFO,
       Cast(s.GISGMP_Version_Dialog as varchar(8000)) as GISGMP_Version_Dialog
  From UINSettingsView s
