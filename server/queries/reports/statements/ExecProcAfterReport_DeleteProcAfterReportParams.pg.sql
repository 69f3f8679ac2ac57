Delete From ProcAfterReportParams Where Session_ID = :Session_ID
