Select * From PartsNazn Where Parts_ID = cast(:Key_ID as int) Order By ID
