Select * From SpProcBeforeReport Order By Name
