Select * From PartsNazn
