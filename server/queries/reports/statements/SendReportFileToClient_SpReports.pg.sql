Select Body From SpReports Where ID = :ReportID
