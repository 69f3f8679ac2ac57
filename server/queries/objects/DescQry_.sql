Select * From PartsDesc Where Parts_ID = cast(:Key_ID as int) and ArObj_ID is null Order By ID
