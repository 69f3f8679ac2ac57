Select k.ID, k.SpKoef_ID, k.LastAccess, s.Ur, cast(s.Name as varchar(128)) as Koef, k.Key_ID, k.IsMain, k.NumOrder
  From Formula_Koef k
  Left Join SpKoef s On s.ID = k.SpKoef_ID
 Where (cast(:Key_ID as int) is null or k.Key_ID = cast(:Key_ID as int))
 Order By k.Key_ID, k.NumOrder, k.ID
