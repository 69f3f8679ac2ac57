select SpState_ID, EndDat, SpArDogType_ID from ALLArendaTableView where ID = :ID
