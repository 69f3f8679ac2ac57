select SpUNPThreme_ID from AllArendaTableView where ID = :ID
