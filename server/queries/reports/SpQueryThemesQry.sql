Select t.* From qlSpTheme t with (nolock)
 Where dbo.AdmUserCanMain(cast(:USERID as int), -1, -1, 6, -1, 61, 'qlMain', 'qlSpTheme', t.ID) = 1
 Order By t.Name
