Select * From UNachPlatDocsLink Where UNachPlat_ID = cast(:UNachPlat_ID as int) Order By ID
