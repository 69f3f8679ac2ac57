Select * From zkSpForm Order By Name
