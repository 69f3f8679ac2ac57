Select m.* From krSourceDoc m Where 1 = 1 /*Begin_Where*/ /*End_Where*/
