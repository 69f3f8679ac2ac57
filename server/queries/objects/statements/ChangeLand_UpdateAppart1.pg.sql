update Appart set Land_ID = null where ID = :ID
