Select * From SpKatBuild Order By ID
