Select * From ArObj
