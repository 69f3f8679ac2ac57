Select k.*, Cast(Null as varchar(1)) as AppartKoef From Koef k
