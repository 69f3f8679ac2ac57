Select * From zkSpResultType Order By Name
