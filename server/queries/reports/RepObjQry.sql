Select o.ID, o.WorkName, o.SpReports_ID, o.SpRepObj_Id, o.Desk, o.LastAcess, r.Name
  From RepObj o with (nolock)
  Left Join SpReports r with (nolock) on r.ID = o.SpReports_ID
 Order By o.ID
