select Subj_ID, Arenda_ID, SpUNPType_ID, SpKBK_ID, Summa from UNachPlat where ID = :ID
