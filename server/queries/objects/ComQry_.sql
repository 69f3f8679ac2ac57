Select c.*, Cast(IsNull(a.DogNum, la.DogNum) As VarChar(256)) as DogNum, IsNull(a.DogDat, la.DogDat) as DogDat
  From Com c
  Left Join Arenda a On a.ID = c.Key_ID
  Left Join LArenda la On la.ID = c.Key_ID
 Where (IsNull(cast(:Key_ID as int), 0) = 0 Or c.Key_ID = cast(:Key_ID as int))
   And (IsNull(cast(:Main_ID as int), 0) = 0 Or a.Main_ID = cast(:Main_ID as int) Or la.Main_ID = cast(:Main_ID as int))
 Order By c.Dat Desc
