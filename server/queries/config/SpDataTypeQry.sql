Select * From core.SpDataType
