Select Cast(t.Name As VarChar(64)) as themename, q.id, q.name, q.qlSpTheme_ID, q.qlSpObjType_ID, q.SpRepObj_ID, q.IDName, q.Body, q.ParsedBody,
       q.Delimiter, q.LastAccess, q.Prim, q.WorkName, q.AddUser_ID, q.AddDat, q.ChangeUser_ID, q.ChangeDat, q.ResultFileName,
       q.IsDel, q.TypeGUID
  From qlMain q with (nolock)
  Left Join qlSpTheme t with (nolock) on t.ID = q.qlSpTheme_ID
 Where IsNull(q.IsDel, 'N') <> 'Y'
   And (IsNull(cast(:tid as int), 0) = 0 Or q.qlSpTheme_ID = cast(:tid as int))
   And dbo.AdmUserCanMain(cast(:USERID as int), -1, -1, 6, -1, 61, 'qlMain', 'qlSpTheme', q.qlSpTheme_ID) = 1
 Order By t.Name, q.name
