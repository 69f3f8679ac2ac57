Select j.*, (Select Sum(n.Summa) From UNachPlat n Where n.UPPJournal_ID = j.ID) as RaspSumma
  From UppJournal j
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By j.Dat, j.ID
