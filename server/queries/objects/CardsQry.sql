Select /*Begin_Fields*/M.ID, -- [ID] Код
       M.Main_ID, -- [Main_ID]
       M.Parent_ID, -- [Parent_ID]
       M.SpCardsType_ID, -- [SpCardsType_ID]
       M.SpBase_ID, -- [SpBase_ID]
       M.SpState_ID, -- [SpState_ID]
       M.Name, -- [Name] Наименование
       M.FullName, -- [FullName] Полное наименование
       M.BegDat, -- [BegDat] Дата начала
       M.EndDat, -- [EndDat] Дата окончания
       M.Prim, -- [Prim] Примечание
       M.LastAccess -- [LastAccess]
/*End_Fields*/
  From /*Begin_From*/Cards M/*End_From*/
/*Begin_Joins*/
/*End_Joins*/
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_Order By*/Order By M.ID/*End_Order By*/
