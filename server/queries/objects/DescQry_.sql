Select * From PartsDesc Where Parts_ID = cast(:Key_ID as int) Order By ID
