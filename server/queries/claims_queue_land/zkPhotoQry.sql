Select * From Pict
 Where zkObj_ID = cast(:zkObj_ID as int) /*Begin_Where*/ /*End_Where*/
