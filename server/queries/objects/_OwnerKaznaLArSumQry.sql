Select s.*, cast(null as int) as LandArSum, a.DogNum, a.DogDat, a.DeliveryDat
  From LArSum s
  Left Join LArenda a On a.ID = s.Arenda_ID
 Where s.Owners_ID = cast(:Owners_ID as int)
 Order By s.BegDat Desc, s.ID
