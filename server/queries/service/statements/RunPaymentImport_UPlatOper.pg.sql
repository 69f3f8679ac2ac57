select SpUNPReestr_ID from UPlatOper where ID = :ID
