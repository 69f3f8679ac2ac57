select PlatNum, Dat from UppJournal where ID = :ID
