Select g.*, g.sysSpAttributesKind_ID * 100000000 + g.Sp_ID as sysSpAttributesView_ID, v.Name as AttributeName, k.Name as KindName
  From cfgSpAttributesInGroup g
  Left Join sysSpAttributesView v On v.ID = g.sysSpAttributesKind_ID * 100000000 + g.Sp_ID
  Left Join sysSpAttributesKind k On k.ID = g.sysSpAttributesKind_ID
 Where g.cfgSpAttributeGroups_ID = cast(:cfgSpAttributeGroups_ID as int)
 Order By g.OrderBy, g.ID
