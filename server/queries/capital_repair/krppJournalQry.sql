Select M.*, Cast(IsNull(M.Summa, 0) - M.PSumma as numeric(18,2)) as _OSumma
  From (Select j.*, Cast(IsNull(s.PSumma, 0) as numeric(18,2)) as PSumma
          From krppJournal j
          Left Join (Select n.krppJournal_ID, Sum(n.Summa) as PSumma From krNachPlat n Group By n.krppJournal_ID) s
            on s.krppJournal_ID = j.ID) M
 Where /*Begin_Where*/ 1 = 1 /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.Dat Desc
