Select l.*, cast(null as int) as OwnerDocOut From OwnersDocsOutLink l Where l.Owners_ID = cast(:Owners_ID as int) Order By l.ID
