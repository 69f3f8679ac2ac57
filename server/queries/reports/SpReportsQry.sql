Select r.ID, r.SpReportTheme_ID, r.Name, cast(null as varbinary(max)) as Body, r.IsShow, r.Prim, r.LastAccess,
       r.SpFormatReport_ID, r.WorkName, r.AddUser_ID, r.AddDat, r.ChangeUser_ID, r.ChangeDat, r.SpProcAfterReport_ID,
       r.LinkedSpReport_ID, r.IsSaveAfterView, r.SaveFilePath, r.SaveFileName, r.ForQADE, r.SpProcBeforeReport_ID, r.IsDel,
       r.ForSyncZEREV, r.DefExportType, r.ExportToZEREVAsPDF, l.Name as LinkedReportName
  From SpReports r with (nolock)
  Left Join SpReportTheme t with (nolock) on t.ID = r.SpReportTheme_ID
  Left Join SpReports l with (nolock) on l.ID = r.LinkedSpReport_ID
 Where dbo.AdmUserCanMain(cast(:User_ID as int), -1, -1, 6, -1, 41, 'SpReports', 'SpReportTheme', r.SpReportTheme_ID) = 1
 Order By t.Name, r.Name
