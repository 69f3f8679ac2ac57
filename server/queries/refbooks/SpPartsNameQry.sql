Select * From SpPartsName Order By ID
