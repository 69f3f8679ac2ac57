Select * From SpStreetPrefix Order By ID
