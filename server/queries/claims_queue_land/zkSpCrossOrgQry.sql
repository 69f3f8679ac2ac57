Select * From zkSpCrossOrg Order By Name
