Select o.Dat, o.Tables, d.NDoc, d.DDoc, o.ID, o.Oper_ID, o.User_ID, o.Docs_ID, o.SpState_ID, o.LastAccess, o.Key_ID
  From UserOper o
  Left Join Docs d on d.ID = o.Docs_ID
 Where o.Key_ID = cast(:Key_ID as int)
 Order By o.Dat Desc, o.ID Desc
