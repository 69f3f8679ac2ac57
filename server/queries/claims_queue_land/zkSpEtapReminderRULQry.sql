Select * From zkSpEtapReminderRUL Order By ID
