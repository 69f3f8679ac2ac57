Select u.ID, u.Name
  From AdmUsers u
 Where IsNull(u.IsDel, 'N') <> 'Y' And u.IsActive = 'Y' And u.IsUser = 'Y'
 Order By u.Name
