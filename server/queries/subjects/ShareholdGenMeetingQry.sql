Select m.* From ShareholdGenMeeting m Where m.Key_ID = :Key_ID
