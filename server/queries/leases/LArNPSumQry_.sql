Select s.*, a.DogNum, a.DogDat, a.DeliveryDat
  From LArNPSum s
  Left Join LArenda a On a.ID = s.Arenda_ID
 Where s.Key_ID = cast(:Key_ID as int)
 Order By s.BegDat Desc, s.ID
