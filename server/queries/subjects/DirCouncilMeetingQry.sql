Select m.* From DirCouncilMeeting m Where m.Key_ID = :Key_ID
