Select * From SpReportTheme Order By Name
