Select * From SpPartsType Order By ID
