Select * From sysSpAttributesView Order By sysSpAttributesKind_ID, Name
