Select * From Code Where Key_ID = cast(:Key_ID as int) Order By SpCode_ID
