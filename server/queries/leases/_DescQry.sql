Select d.ID, d.Parts_ID, d.LastAccess, d.ArObj_ID, d.PartsType, d.Arenda_ID, d.SpPartsHar_ID
  From PartsDesc d
  Join ArObj a On a.ID = d.ArObj_ID And a.Obj_ID = d.Parts_ID
 Where d.ArObj_ID = cast(:ArObj_ID as int) And IsNull(d.IsDel, 'N') <> 'Y'
 Order By d.ID
