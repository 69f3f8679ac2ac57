select AdmReFillSpTables()
