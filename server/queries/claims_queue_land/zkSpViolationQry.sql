Select * From zkSpViolation Order By Name
