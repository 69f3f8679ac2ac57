Select * From SpKatZem Order By ID
