Select s.*, cast(null as int) as AppartArSum From ArSum s Where s.Owners_ID = cast(:Owners_ID as int) Order By s.BegDat Desc
