Select k.*
  From syskrObjView k
 Where k.Obj_ID = :Obj_ID
 Order By k.BegDat Desc
