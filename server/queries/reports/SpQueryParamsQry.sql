Select id, qlMain_ID, Name, qlSpParamType_ID, SpravSql, StrPos, UseFlag, UseDelimiter, IsRequired, DefaultValue, Prim, OrderNum
  From qlParams
 Where qlMain_ID = cast(:id as int)
 Order By qlMain_ID, OrderNum
