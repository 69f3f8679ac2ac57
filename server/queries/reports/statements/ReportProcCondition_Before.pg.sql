Select p.ProcName, p.ConditionSQL From SpReports r Join SpProcBeforeReport p On p.ID = r.SpProcBeforeReport_ID
 Where r.ID = :ReportID And coalesce(p.IsDel, 'N') <> 'Y'
