Select /*Begin_Top*/ /*End_Top*/ M.*, u.FullName as SubjName, u.INN as SubjINN,
       cast(Left(RepGetAdrStrEx(M.Subj_ID, 0, 0), 2048) as varchar(2048)) as SubjAdr, d.NDoc as ResultNDoc,
       d.DDoc as ResultDDoc
  From zkMain M
  Left Join UrFiz u On u.ID = M.Subj_ID
  Left Join Docs d On d.ID = M.ResultDocs_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/ /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.ID
