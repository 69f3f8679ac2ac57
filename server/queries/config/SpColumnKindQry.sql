Select * From core.SpColumnKind
