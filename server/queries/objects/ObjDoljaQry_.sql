Select x.ID, x.Key_ID, Cast(x.Dolja_Up As Numeric(19,4)) as Dolja_Up, Cast(x.Dolja_Down As Numeric(19,4)) as Dolja_Down,
       x.Docs_ID, x.BegDat, x.EndDat, x.Prim, x.LastAccess, d.NDoc, d.DDoc
  From ObjDolja x
  Left Join Docs d On d.ID = x.Docs_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.BegDat
