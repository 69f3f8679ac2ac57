select SpState_ID from UrFiz where ID = :ID
