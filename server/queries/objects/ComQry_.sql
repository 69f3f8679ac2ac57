Select c.*, a.DogNum, a.DogDat
  From Com c
  Left Join Arenda a On a.ID = c.Key_ID
 Where c.Key_ID = cast(:Key_ID as int)
 Order By c.Dat Desc
