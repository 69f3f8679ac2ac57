Select x.*, Cast(v.DogNum As VarChar(256)) as DogNum, v.DogDat, v.SpArDogType_ID, Cast(u.FullName As VarChar(512)) as SubjName,
       cast(Left(RepGetAdrStrEx(v.Obj_ID, 0, 0), 2048) as varchar(2048)) as ObjAdr
  From RegRosreestrDog x
  Left Join AllArendaView v On v.ID = x.Arenda_ID
  Left Join UrFiz u On u.ID = v.Subj_ID
 Where x.RegRosreestr_ID = cast(:RegRosreestr_ID as int)
 Order By x.ID
