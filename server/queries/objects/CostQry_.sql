Select * From Cost Where Key_ID = cast(:Key_ID as int) Order By Dat_In Desc
