Select * From SpQueryObjType Order By Name
