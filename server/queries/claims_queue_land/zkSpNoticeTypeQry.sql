Select * From zkSpNoticeType Order By Name
