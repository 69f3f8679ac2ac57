Select p.ProcName, p.ConditionSQL From SpReports r Join SpProcAfterReport p On p.ID = r.SpProcAfterReport_ID
 Where r.ID = :ReportID And coalesce(p.IsDel, 'N') <> 'Y'
