Select r.*, Cast(u.FullName As VarChar(256)) as UserName
  From zkSpEtapReminderRUL r
  Left Join AdmUsers u On u.ID = r.AdmUsers_ID
 Order By u.FullName
