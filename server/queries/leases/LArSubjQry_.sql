Select * From ArSubj
