Select f.*, Cast(u.FullName As VarChar(256)) as FullName, Cast(u.Dolg As VarChar(256)) as Dolg,
       Cast(o.Name As VarChar(256)) as Otdel
  From cfg.DefFilter f
  Left Join AdmUsers u On u.ID = f.AdmUsers_ID
  Left Join AdmSpUserOtdel o On o.ID = u.AdmSpUserOtdel_ID
 Where f.cfgSpDefFilter_ID = cast(:cfgSpDefFilter_ID as int)
 Order By u.FullName, f.ID
