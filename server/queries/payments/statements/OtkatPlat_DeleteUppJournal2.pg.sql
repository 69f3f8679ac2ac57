delete from UppJournal where UPlatOper_ID = :ID
