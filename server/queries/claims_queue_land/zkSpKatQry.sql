Select * From zkSpKat Order By Name
