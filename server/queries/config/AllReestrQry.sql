Select M.ID, M.Main_ID, M.JointSpReestr_ID, Cast(t.Name as varchar(512)) as Reestr, Cast(M.Name as varchar(1024)) as Name,
       M.SpState_ID, M.SpBase_ID, M.InKazna, M.Group_ID, M.SpReestr_ID, Cast(M.SpArDogType_ID as smallint) as SpArDogType_ID,
       Cast(M.SpLArDogType_ID as smallint) as SpLArDogType_ID, M.SpUNPReestr_ID,
       Cast(a.FullAdrStr as varchar(8000)) as AdrStr
  From AllReestrTableView M
  Left Join cfg.SpType t on t.ID = M.JointSpReestr_ID
  Left Join Lateral (Select x.FullAdrStr From Adr x Where x.Key_ID = M.ID And x.SpAdrType_ID = 0
                        And Coalesce(x.IsDel, 'N') <> 'Y' Order By x.ID Limit 1) a on true
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
 /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.ID
