Select l.*, cast(null as int) as OwnerDocIn From OwnersDocsLink l Where l.Owners_ID = cast(:Owners_ID as int) Order By l.ID
