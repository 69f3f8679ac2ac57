Select * From ArSum
