Select ID, Parts_ID, LastAccess, ArObj_ID, PartsType, Arenda_ID, SpPartsHar_ID
  From PartsDesc
 Where ArObj_ID = cast(:ArObj_ID as int) And IsNull(IsDel, 'N') <> 'Y'
 Order By ID
