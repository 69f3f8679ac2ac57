select pp.Summa, (select sum(Summa) from krNachPlat where krPPJournal_ID = pp.ID and SpUNPState_ID = 2) as PSumma from krPPJournal pp where ID = :ID
