Select ID, Name, WorkName, Prim, DefaultSQLFormat, PostgreSQLFormat, LastAccess From core.SpDataType
