select coalesce(NachBegDat, BegDat) from AllArendaTableView where ID = :ID
