Select * From UIN_UIP Where UIN_ID = cast(:UIN_ID as int) Order By ID
