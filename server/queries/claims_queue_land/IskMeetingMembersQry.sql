Select * From IskMeetingMembers
 Where IskMeeting_ID = cast(:IskMeeting_ID as int) /*Begin_Where*/ /*End_Where*/
