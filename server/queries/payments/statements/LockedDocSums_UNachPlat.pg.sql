select sum(Summa) from UNachPlat where UPPJournal_ID = :ID and SpUNPState_ID = 2 and ID <> :Except
