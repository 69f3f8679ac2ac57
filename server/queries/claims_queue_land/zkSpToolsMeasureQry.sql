Select * From zkSpToolsMeasure Order By Name
