Select k.*, Cast(Null as varchar(1)) as LandKoef From LKoef k
