Select c.* From DirCouncil c Where c.Key_ID = :Key_ID Order By c.BegDat Desc
