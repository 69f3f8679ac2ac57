Select * From SpPlatDocType Order By ID
