Select * From Com Where Key_ID = cast(:Key_ID as int) Order By Dat Desc
