Select x.*, Cast(u.FullName As VarChar(512)) as EmitentName
  From AppartADP x
  Left Join UrFiz u On u.ID = x.Emitent_ID
 Where x.ID = cast(:Key_ID as int)
