Select m.* From RevisionCom m Where m.RevCom_ID = :RevCom_ID Order By m.BegDat Desc
