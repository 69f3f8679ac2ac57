Select * From Const Order By ID
