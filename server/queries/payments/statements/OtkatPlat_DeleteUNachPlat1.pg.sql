delete from UNachPlat where UPlatOper_ID = :ID
