Select * From SpPartsHar Where SpPartsTypeHar_ID = cast(:SpPartsTypeHar_ID as int) Order By Name
