Select k.ID, k.Name, k.FullName, k.Litera, k.CanLgotS, k.Ur, k.CanMultiSelect, k.CanModify, k.SpReestr_ID,
       k.IsDel, k.SpBase_ID, k.WorkName, k.SpArDogType_ID, k.LastAccess
  From SpKoef k
 Where k.Ur In (4, 41)
 Order By k.Name
