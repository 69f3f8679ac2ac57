Select e.ID, e.BegDat, e.EndDat, e.User_ID, e.ChangeDat, i.Name as Isk, Cast(s.Name As VarChar(64)) as Etap
  From IskEtap e
  Join Isk i On i.ID = e.Isk_ID
  Left Join SpIskEtap s On s.ID = e.SpIskEtap_ID
 Where e.EndDat Is Null
   And i.Arenda_ID = cast(:Arenda_ID as int)
   And e.BegDat < cast(:BegDat as timestamp)
 Order By i.ID, e.BegDat
