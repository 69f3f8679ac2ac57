Select * From SpDocPrim Order By ID
