Select * From zkViolation
 Where (zkObj_ID = cast(:zkObj_ID as int)
        Or zkObj_ID In (Select o.ID From zkObj o Where o.zkMain_ID = cast(:zkMain_ID as int))) /*Begin_Where*/ /*End_Where*/
