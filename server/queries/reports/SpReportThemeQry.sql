Select t.* From SpReportTheme t with (nolock)
 Where dbo.AdmUserCanMain(cast(:USER_ID as int), -1, -1, 6, -1, 41, 'SpReports', 'SpReportTheme', t.ID) = 1
 Order By t.Name
