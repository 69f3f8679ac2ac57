Select r.ID, r.Main_ID, r.Parent_ID,
       Cast(Case When IsNull(r.Parent_ID, 0) = 0 And IsNull(s.MenuName, '') <> '' Then s.MenuName Else r.Name End As VarChar(128)) as Name,
       r.WorkName, r.SpReestr_ID, r.AdmSpMainOper_ID, r.SpState_ID, r.AdmSpOper_ID, r.TableName, r.SpTableName, r.SpCDSName,
       r.Prim, r.Icon_ID, r.LastAccess, r.WithBase
From AdmSpUserRights r
Left Join SpReestr s On s.ID = r.SpReestr_ID
Where (r.WithBase = :WithBase Or r.WithBase = :WithBase + 2)
  And (IsNull(r.SpReestr_ID, 0) = 0 Or IsNull(s.Reestr_ID, s.ID) = s.ID)
Order By r.Icon_ID, r.ID
