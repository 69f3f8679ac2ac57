Select * From AppartADP Where ID = cast(:Key_ID as int)
