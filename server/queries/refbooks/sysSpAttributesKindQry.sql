Select * From sysSpAttributesKind Order By ID
