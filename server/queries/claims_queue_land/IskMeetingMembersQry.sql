Select * From IskMeetingMembers
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/
