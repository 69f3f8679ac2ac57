Select M.*, Cast(M.Amount - IsNull(k.Summa, 0) As Numeric(18,2)) as OAmount
  From UIP M
  Left Join (Select q.UIP_ID, Sum(q.Summa) as Summa From UIN_UIP q Group By q.UIP_ID) k on k.UIP_ID = M.ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.ID
