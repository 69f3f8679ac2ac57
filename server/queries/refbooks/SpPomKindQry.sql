Select * From SpPomKind Order By ID
