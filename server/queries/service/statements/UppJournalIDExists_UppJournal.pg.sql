select ID from UppJournal where ID = :ID
