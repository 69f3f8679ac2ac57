Select m.ID, m.SpMassOper_ID, m.User_ID, m.DatOper, m.Dat, u.Name as UserName, Cast(r.Name As VarChar(64)) as RepObj, Cast(s.Name As VarChar(256)) as OperName,
       Cast(s.SpRepObj_ID as smallint) as SpRepObj_ID
  From MassOper m with (nolock)
  Left Join SpMassOper s with (nolock) on s.ID = m.SpMassOper_ID
  Left Join SpRepObj r with (nolock) on r.ID = s.SpRepObj_ID
  Left Join AdmUsers u with (nolock) on u.ID = m.User_ID
 Order By m.DatOper Desc, m.ID Desc
