Select s.*, cast(null as int) as LandArSum From LArSum s Where s.Owners_ID = cast(:Owners_ID as int) Order By s.BegDat Desc
