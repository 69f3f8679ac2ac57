select SpArDogType_ID from AllArendaTableView where ID = :ID
