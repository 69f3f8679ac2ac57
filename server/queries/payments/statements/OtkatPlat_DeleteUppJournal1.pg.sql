delete from UppJournal where PredPPJournal_ID in (select ID from UppJournal where UPlatOper_ID = :ID) and coalesce(UPlatOper_ID, 0) <> :ID
