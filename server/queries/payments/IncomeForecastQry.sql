Select M.ID, M.SpIncomeForecast_ID, M.Year, M.Summa, M.TextSum, M.IsManual, M.Prim, M.AddUser_ID, M.AddDat,
       M.ChangeUser_ID, M.ChangeDat, M.LastAccess, M.Session_ID, M.SummaNext, M.SummaNextNext
  From IncomeForecast M
 Where IsNull(cast(:Parent as int), 0) = 0 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.Year Desc, M.SpIncomeForecast_ID
