Select n.*, cast(null as int) as ANazn
  From PartsNazn n
 Where n.ArObj_ID = cast(:ArObj_ID as int)
 Order By n.BegDat Desc, n.ID
