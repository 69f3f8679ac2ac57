Select m.* From DirectorsCouncil m Where m.DirCouncil_ID = :DirCouncil_ID Order By m.BegDat Desc
