Select r.Sp_ID, g.AdmUser_ID, r.AdmSpUserRight_ID, r.SpBase_ID
  From AdmUserGroups g
  Join AdmUsers grp on grp.ID = g.AdmGroup_ID
  Join AdmUserRights r on r.AdmUser_ID = g.AdmGroup_ID
 Where IsNull(g.IsDel, 'N') <> 'Y' And IsNull(r.IsDel, 'N') <> 'Y'
   And g.AdmUser_ID = cast(:User_ID as int)
   And (IsNull(cast(:SpBase_ID as int), 0) = 0 Or r.SpBase_ID = cast(:SpBase_ID as int))
   And (IsNull(cast(:AdmSpUserRight_ID as int), 0) = 0 Or r.AdmSpUserRight_ID = cast(:AdmSpUserRight_ID as int))
   And (IsNull(cast(:Sp_ID as int), 0) = 0 Or r.Sp_ID = cast(:Sp_ID as int))
 Order By r.SpBase_ID, r.AdmSpUserRight_ID, r.Sp_ID
