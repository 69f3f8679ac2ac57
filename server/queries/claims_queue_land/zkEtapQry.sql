Select x.*, d.NDoc, d.DDoc
  From zkEtap x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.zkMain_ID = cast(:ID as int) /*Begin_Where*/ /*End_Where*/
