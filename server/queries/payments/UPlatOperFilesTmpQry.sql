Select f.ID, f.UPlatOper_ID, f.Type, f.Name, f.Body, f.LastAccess
  From UPlatOperFilesTmp f
 Where f.UPlatOper_ID = cast(:Key_ID as int)
 Order By f.ID
