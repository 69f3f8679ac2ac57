Select * From ArObjPartsView
