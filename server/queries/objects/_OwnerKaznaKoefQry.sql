Select k.*, cast(null as int) as AppartKoef From Koef k Where k.Owners_ID = cast(:Owners_ID as int) Order By k.SpKoef_ID, k.BegDat Desc
