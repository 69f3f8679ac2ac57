Select ID, Name, WorkName, Prim, LastAccess From core.SpColumnKind
