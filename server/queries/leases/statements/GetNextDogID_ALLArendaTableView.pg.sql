select ID from ALLArendaTableView where PredArenda_ID = :ID and (:Actual <> 1 or SpState_ID in (2, 21, 3)) order by ID
