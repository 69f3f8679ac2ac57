Select l.*, cast(null as int) as ClassificationDocOsn From ClassificationDocsLink l Where l.Classification_ID = cast(:Classification_ID as int) Order By l.IsOsn Desc, l.ID
