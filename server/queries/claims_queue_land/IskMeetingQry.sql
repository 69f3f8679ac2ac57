Select M.* From IskMeeting M
 Where 1 = 1 /*Begin_Where*/ /*End_Where*/ /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/
