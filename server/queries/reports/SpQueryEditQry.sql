Select id, name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, ParsedBody, Delimiter, LastAccess, SpRepObj_ID, Prim, WorkName,
       AddUser_ID, AddDat, ChangeUser_ID, ChangeDat, ResultFileName, IsDel, TypeGUID
  From qlMain
 Where ID = cast(:ID as int)
