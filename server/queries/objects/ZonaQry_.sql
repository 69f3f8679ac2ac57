Select * From Zona
 Where Key_ID = cast(:Key_ID as int) And Arenda_ID Is Null
   And IsNull(ArObj_ID, 0) = IsNull(cast(:ArObj_ID as int), 0)
 Order By BegDat Desc
