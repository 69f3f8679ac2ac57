Select x.ID, x.Key_ID, x.Arenda_ID, cast(x.Dolja_Up as numeric(20,4)) as Dolja_Up,
       cast(x.Dolja_Down as numeric(20,4)) as Dolja_Down, x.BegDat, x.EndDat, x.LastAccess, x.Dolja_Prim, a.DogNum, a.DogDat
  From ArObj_Dolja x
  Left Join Arenda a On a.ID = x.Arenda_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.BegDat Desc, x.ID
