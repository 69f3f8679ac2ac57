Select s.ID, s.Key_ID, s.Arenda_ID, s.ArSum, s.ArLgotSum, s.ArDatSum, s.BegDat, s.EndDat, s.LastAccess, s.UPlatOper_ID, s.IsManual, s.WithNDS,
       Cast(s.ArTextSum As VarChar(4096)) as ArTextSum, Cast(s.ArSTextSum As VarChar(2048)) as ArSTextSum, s.Owners_ID,
       cast(null as int) as LandArSum, a.DogNum, a.DogDat, a.DeliveryDat
  From LArSum s
  Left Join LArenda a On a.ID = s.Arenda_ID
 Where s.Owners_ID = cast(:Owners_ID as int)
 Order By s.BegDat Desc, s.ID
