Select v.*, k.Name as KindName
  From sysSpAttributesView v
  Left Join sysSpAttributesKind k On k.ID = v.sysSpAttributesKind_ID
 Order By v.sysSpAttributesKind_ID, v.Name
