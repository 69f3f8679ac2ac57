Select * From sysAttributesView Where Key_ID = cast(:Key_ID as int) Order By sysSpAttributesKind_ID, Sp_ID
