Select x.ID, x.WorkName, x.SpReports_ID, x.SpRepObj_ID, x.Desk, x.LastAcess, r.Name
  From RepObj x
  Left Join SpReports r On r.ID = x.SpReports_ID
  Left Join SpRepObj t On t.ID = x.SpRepObj_ID
 Order By t.Name, x.SpReports_ID
