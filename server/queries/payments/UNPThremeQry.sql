Select t.*, s.Name as ThremeName
  From UNPThreme t
  Left Join SpUNPThreme s on s.ID = t.SpUNPThreme_ID
 Where t.Key_ID = cast(:Key_ID as int)
 Order By t.BegDat, t.ID
