Select * From zkCrossOrg
 Where zkMain_ID = cast(:ID as int) /*Begin_Where*/ /*End_Where*/
