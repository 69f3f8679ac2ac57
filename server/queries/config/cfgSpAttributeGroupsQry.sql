Select * From cfgSpAttributeGroups Order By Name, ID
