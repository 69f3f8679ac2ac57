Select n.*, cast(null as int) as ANazn
  From PartsNazn n
  Join ArObj a On a.ID = n.ArObj_ID And a.Obj_ID = n.Parts_ID
 Where n.ArObj_ID = cast(:ArObj_ID as int)
 Order By n.BegDat Desc, n.ID
