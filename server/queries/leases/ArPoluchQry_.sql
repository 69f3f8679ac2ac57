Select x.*, u.FullName as PoluchName
  From ArPoluch x
  Left Join UrFiz u On u.ID = x.Poluch_ID
 Where x.Key_ID = cast(:Key_ID as int)
 Order By x.BegDat Desc, x.ID
