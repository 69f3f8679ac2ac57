Select * From ArObj_Dolja
