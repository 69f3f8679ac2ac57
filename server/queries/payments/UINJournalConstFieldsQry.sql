Select Cast(s.KaznachName as varchar(1024)) as SokrFedKazna, Cast(s.GISGMP_TOFK as varchar(256)) as GISGMP_TOFK,
       Cast(s.GISGMP_FOName as varchar(256)) as GISGMP_FOName, Cast(s.GISGMP_LSvFO as varchar(256)) as GISGMP_LSvFO
  From UINSettingsView s
