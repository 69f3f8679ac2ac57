Select * From zkSpEtap Order By Name
