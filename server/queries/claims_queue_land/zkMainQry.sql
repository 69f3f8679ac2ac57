Select /*Begin_Top*/ /*End_Top*/ M.*, uf.FullName as SubjName, uf.INN as SubjINN,
       cast(Left(RepGetAdrStrEx(M.Subj_ID, 0, 0), 2048) as varchar(2048)) as SubjAdr, d.NDoc as ResultNDoc,
       d.DDoc as ResultDDoc
  From /*Begin_From*/zkMain M/*End_From*/
  Left Join UrFiz uf On uf.ID = M.Subj_ID
  Left Join Docs d On d.ID = M.ResultDocs_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/ /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
 Order By M.ID
