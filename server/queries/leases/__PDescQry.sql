Select * From PartsDesc Where Parts_ID = cast(:Parts_ID as int) Order By ID
