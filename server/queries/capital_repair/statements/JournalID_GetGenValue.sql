select GetGenValue('krppJournal')
