select SpArType_ID from Arenda where ID = :ID
