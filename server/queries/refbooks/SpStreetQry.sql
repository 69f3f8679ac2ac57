Select * From SpStreet Order By ID
