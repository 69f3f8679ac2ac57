-- The coefficients of every part of the object (and lease object) the given part belongs to.
Select k.*, d.NDoc, d.DDoc
  From Koef k
  Left Join Docs d On d.ID = k.Docs_ID
 Where k.Key_ID In (Select p.ID From Parts p, Parts p0
                     Where p0.ID = cast(:Key_ID as int) And p.Key_ID = p0.Key_ID
                       And IsNull(p.ArObj_ID, 0) = IsNull(p0.ArObj_ID, 0))
 Order By k.SpKoef_ID, k.BegDat Desc
