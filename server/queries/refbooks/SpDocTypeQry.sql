Select * From SpDocType Order By ID
