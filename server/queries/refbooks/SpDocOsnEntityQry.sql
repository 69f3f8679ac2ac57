Select * From SpDocOsnEntity Order By Name
