Select f.ID, f.Key_ID, f.Name, (Select b.Body From Files b Where 1 = 0) as Body, f.Prim, f.AddDat, f.AddUser_ID, f.LastAccess
  From Files f
 Where f.Key_ID = :Key_ID
