Select * From cfgSpAttributesInGroup Where cfgSpAttributeGroups_ID = cast(:cfgSpAttributeGroups_ID as int) Order By OrderBy, ID
