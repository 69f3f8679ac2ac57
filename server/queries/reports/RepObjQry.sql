Select o.ID, o.WorkName, o.SpReports_ID, o.SpRepObj_Id, o.Desk, o.LastAcess, r.Name
  From RepObj o with (nolock)
  Left Join SpReports r with (nolock) on r.ID = o.SpReports_ID
  Left Join SpRepObj t with (nolock) on t.ID = o.SpRepObj_Id
 Order By t.Name, o.SpReports_ID, o.ID
