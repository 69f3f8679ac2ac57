Select g.*, g.sysSpAttributesKind_ID * 100000000 + g.Sp_ID as sysSpAttributesView_ID
  From cfgSpAttributesInGroup g
 Where g.cfgSpAttributeGroups_ID = cast(:cfgSpAttributeGroups_ID as int)
 Order By g.OrderBy, g.ID
