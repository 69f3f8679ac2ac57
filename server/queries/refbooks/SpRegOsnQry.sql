Select * From SpRegOsn Order By ID
