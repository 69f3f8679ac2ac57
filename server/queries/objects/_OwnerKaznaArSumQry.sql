Select s.*, cast(null as int) as AppartArSum, a.DogNum, a.DogDat, a.DeliveryDat
  From ArSum s
  Left Join Arenda a On a.ID = s.Arenda_ID
 Where s.Owners_ID = cast(:Owners_ID as int)
 Order By s.BegDat Desc, s.ID
