Select Distinct r.SpBase_ID, c.SpReestr_ID
  From AdmUserRightsView r
  Join AdmSpUserRights c on c.ID = r.AdmSpUserRight_ID
 Where r.AdmUser_ID = cast(:User_ID as int) And IsNull(r.IsDeny, 'N') <> 'Y' And c.SpReestr_ID is not null
 Order By r.SpBase_ID, c.SpReestr_ID
