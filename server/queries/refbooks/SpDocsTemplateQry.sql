Select * From SpDocsTemplate Order By ID
