Select k.* From Koef k
Where k.Key_ID = :Key_ID And k.SpKoef_ID = 1 And IsNull(k.IsDel,'N') <> 'Y'
Order By k.ArObj_ID, k.BegDat, k.ID
