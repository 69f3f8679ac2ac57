Select ID, SpConstType_ID, Name, WorkName, Val, Prim, CanModify, LastAccess, SpBase_ID From Const Order By ID
