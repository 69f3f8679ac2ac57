Select * From sysSpTypeIDList Where SpTableName = :SpTableName And Sp_ID = cast(:Sp_ID as int) Order By ID
