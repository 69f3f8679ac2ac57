Select s.ID, s.Name, s.FullName, s.WorkName, IsNull(s.Audit, 'N') as Audit, s.IsDel, s.LastAccess
  From SpState s with (nolock)
 Order By s.ID
