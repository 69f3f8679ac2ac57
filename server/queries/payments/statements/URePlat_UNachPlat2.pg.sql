select 1 from UNachPlat where ID = :ID for update
