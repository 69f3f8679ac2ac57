Select * From SpKatBuildYear Order By ID
