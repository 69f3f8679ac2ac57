Select * From SpNaznPrim Order By ID
