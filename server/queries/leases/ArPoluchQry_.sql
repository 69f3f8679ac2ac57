Select * From ArPoluch
