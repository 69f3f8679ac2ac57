Select * From zkSpEtapReminder Order By Name
