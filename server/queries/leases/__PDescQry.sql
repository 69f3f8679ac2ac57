Select * From PartsDesc
