Select r.AdmSpUserRight_ID as ID, r.AdmUser_ID, r.AdmSpUserRight_ID, r.SpBase_ID, r.Sp_ID, r.IsDeny, r.FromGroup,
       c.Main_ID, c.Parent_ID, c.Name, c.WorkName, c.SpReestr_ID, c.AdmSpMainOper_ID, c.SpState_ID, c.AdmSpOper_ID,
       c.TableName, c.SpTableName, c.WithBase
  From AdmUserRightsView r
  Join AdmSpUserRights c on c.ID = r.AdmSpUserRight_ID
 Where r.AdmUser_ID = cast(:User_ID as int)
   And Not Exists (Select 1 From AdmSpType t Where t.ID = c.SpReestr_ID And t.AdmMainType_ID is not null)
   And (IsNull(r.IsDeny, 'N') = 'Y'
        Or Not Exists (Select 1 From AdmUserRightsView d
                        Where d.AdmUser_ID = r.AdmUser_ID And d.AdmSpUserRight_ID = r.AdmSpUserRight_ID
                          And d.SpBase_ID = r.SpBase_ID And d.Sp_ID = r.Sp_ID And d.FromGroup = 'N' And d.IsDeny = 'Y'))
   And (IsNull(r.IsDeny, 'N') <> 'Y' Or cast(:WithDeny as varchar(1)) = 'Y')
   And (cast(:Main_ID as int) = 0 Or c.Main_ID = cast(:Main_ID as int))
   And (cast(:SpBase_ID as int) = 0 Or r.SpBase_ID = cast(:SpBase_ID as int))
 Order By r.SpBase_ID, r.AdmSpUserRight_ID, r.Sp_ID, r.FromGroup desc
