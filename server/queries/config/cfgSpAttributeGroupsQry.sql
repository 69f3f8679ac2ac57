Select * From cfgSpAttributeGroups Order By ID
