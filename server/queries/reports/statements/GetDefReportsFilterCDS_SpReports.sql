Select r.ID From SpReports r Where r.IsShow = 'Y' And dbo.AdmUserCanMain(:User_ID, -1, 250, 6, -1, 41, 'SpReports', 'SpReportTheme', r.SpReportTheme_ID) = 1 Order By r.ID
