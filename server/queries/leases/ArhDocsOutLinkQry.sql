Select * From ArhDocsOutLink
