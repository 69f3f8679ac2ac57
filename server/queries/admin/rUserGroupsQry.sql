Select g.ID, g.AdmUser_ID, g.AdmGroup_ID, u.Name as UserName, gr.Name as GroupName, g.AddUser_ID, g.AddDat,
       g.DelUser_ID, g.DelDat, g.IsDel, g.LastAccess
  From AdmUserGroups g
  Join AdmUsers u on u.ID = g.AdmUser_ID
  Join AdmUsers gr on gr.ID = g.AdmGroup_ID
 Where IsNull(g.IsDel, 'N') <> 'Y'
   And (cast(:User_ID as int) = 0 Or g.AdmUser_ID = cast(:User_ID as int))
   And (cast(:Group_ID as int) = 0 Or g.AdmGroup_ID = cast(:Group_ID as int))
 Order By g.ID
