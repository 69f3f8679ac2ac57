Select b.*
  From Bank b
 Where b.Key_ID = :Key_ID
 Order By b.BegDat Desc
