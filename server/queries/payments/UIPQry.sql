Select p.*, Cast(p.Amount - IsNull((Select Sum(k.Summa) From UIN_UIP k Where k.UIP_ID = p.ID), 0) As Numeric(18,2)) as OAmount
  From UIP p
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By p.ID
