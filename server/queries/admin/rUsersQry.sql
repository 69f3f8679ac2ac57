Select u.ID, u.Name, u.FullName, u.AdmSpUserOtdel_ID, Cast(Null as varchar(256)) as Password, u.Dolg, u.Tel, u.IsUser,
       u.Prim, u.PreambleText, u.SpBase_ID, u.ReestrWithoutSections, u.AddUser_ID, u.AddDat,
       (Select a.Name From AdmUsers a Where a.ID = u.AddUser_ID) as AddUser, u.ChangeUser_ID, u.ChangeDat,
       (Select a.Name From AdmUsers a Where a.ID = u.ChangeUser_ID) as ChangeUser, u.IsDel, u.DelUser_ID, u.DelDat,
       (Select a.Name From AdmUsers a Where a.ID = u.DelUser_ID) as DelUser, u.IsActive, u.ActivateUser_ID, u.ActivateDat,
       (Select a.Name From AdmUsers a Where a.ID = u.ActivateUser_ID) as ActivateUser, u.LastAccess, u.AutoRunqlMain_ID,
       u.LastAutoRunqlMainDat, u.cfgSpMenuGroup_ID, u.IsLocked, u.LockedDat, u.LockedReason, u.EMail, u.IsGrandAdmin,
       Cast((Select Count(*) From AdmUserGroups g Where g.AdmUser_ID = u.ID and IsNull(g.IsDel, 'N') <> 'Y') as int) as GroupsCount,
       Cast((Select Count(*) From AdmUserGroups g Where g.AdmGroup_ID = u.ID and IsNull(g.IsDel, 'N') <> 'Y') as int) as UsersCount,
       Cast(Null as varchar(1)) as Nal
  From AdmUsers u with (nolock)
 Where (IsNull(u.IsDel, 'N') <> 'Y' Or cast(:WithDel as varchar(1)) = 'Y')
   And (IsNull(cast(:OnlyActiveUsers as varchar(1)), 'N') <> 'Y' Or u.IsActive = 'Y')
   And (IsNull(cast(:IsUser as varchar(1)), '') = '' Or u.IsUser = cast(:IsUser as varchar(1)))
 Order By u.Name
