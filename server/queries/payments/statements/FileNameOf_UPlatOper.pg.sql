select FileName from UPlatOper where ID = :ID
