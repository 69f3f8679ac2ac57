delete from UNachPlat where ID = :ID
