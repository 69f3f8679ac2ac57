Select * From zkSpState Order By Name
