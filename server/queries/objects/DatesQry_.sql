Select * From Dates Where Key_ID = cast(:Key_ID as int) Order By ID
