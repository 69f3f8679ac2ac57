select pp.Summa, (select sum(u.Summa) from UNachPlat u where u.UPPJournal_ID = pp.ID and u.SpUNPState_ID = 2) from UppJournal pp where pp.ID = :ID
