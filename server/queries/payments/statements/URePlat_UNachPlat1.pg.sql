select Subj_ID, Arenda_ID, SpUNPType_ID, SpKBK_ID, Summa, UPPJournal_ID from UNachPlat where ID = :ID
