update Appart set Land_ID = :Land where ID = :ID
