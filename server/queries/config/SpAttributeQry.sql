Select g.ID, g.cfgSpAttributeGroups_ID, g.sysSpAttributesKind_ID, g.Sp_ID, a.Name, k.Name as KindName, k.FixedValue,
       g.HideIfEmpty, g.OrderBy, g.LastAccess
  From cfgSpAttributesInGroup g
  Left Join sysSpAttributesView a On a.sysSpAttributesKind_ID = g.sysSpAttributesKind_ID And a.Sp_ID = g.Sp_ID
  Left Join sysSpAttributesKind k On k.ID = g.sysSpAttributesKind_ID
 Where g.cfgSpAttributeGroups_ID = cast(:AttrGroupID as int)
 Order By g.OrderBy, g.ID
