Select * From SpBuildYear Order By ID
