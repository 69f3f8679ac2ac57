Select u.*, l.ExportSum, l.ExportDat, l.LoadDat, l.PlatDat, l.UINSpStatus_ID, l.UINSpState_ID, l.UINSpKvitir_ID,
       l.Type_message, l.Text_Response, l.Text_error, l.IsRevoked, l.DateRevoked, l.AmountToPay / 100.0 as AmountToPay
  From UIN u
  Left Join UIN_log l on l.ID = (Select Max(x.ID) From UIN_log x Where x.UIN_GUID = u.GUID)
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By u.ID
