Select x.*, d.NDoc, d.DDoc
  From zkEtap x
  Left Join Docs d On d.ID = x.Docs_ID
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
