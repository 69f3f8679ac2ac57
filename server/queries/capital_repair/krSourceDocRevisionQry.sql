Select m.* From krSourceDocRevision m Where 1 = 1 /*Begin_Where*/ /*End_Where*/
