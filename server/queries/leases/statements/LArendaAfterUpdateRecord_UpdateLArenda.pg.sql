update LArenda set SpState_ID = 3 where ID = :P and SpState_ID not in (3, 4) and EndDat is not null
