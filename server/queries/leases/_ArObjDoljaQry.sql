Select x.ID, x.Key_ID, x.Arenda_ID, Cast(x.Dolja_Up As Numeric(19,4)) as Dolja_Up,
       Cast(x.Dolja_Down As Numeric(19,4)) as Dolja_Down, x.BegDat, x.EndDat, x.LastAccess, x.Dolja_Prim, Cast(a.DogNum As VarChar(256)) as DogNum, a.DogDat
  From ArObj_Dolja x
  Left Join Arenda a On a.ID = x.Arenda_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.BegDat Desc, x.ID
