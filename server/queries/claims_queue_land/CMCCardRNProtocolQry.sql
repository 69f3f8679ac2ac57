Select m.ID, m.CMCReNumbering_ID, m.Key_ID, m.OldNum, m.NewNum, r.Dat, r.User_ID,
       cast(u.FullName as varchar(1024)) as UserName, r.ReasonText, r.ReasonPrim
  From CMCReNumProtocol m
  Left Join CMCReNumbering r On r.ID = m.CMCReNumbering_ID
  Left Join AdmUsers u On u.ID = r.User_ID
 Where m.Key_ID = cast(:ID as int)
 Order By r.Dat Desc, m.ID
