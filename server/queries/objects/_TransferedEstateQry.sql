Select x.*, Cast(o.FullName As VarChar(1024)) as Name
  From TransferedEstate x
  Left Join AllObjectsView o On o.ID = x.Key_ID
 Where x.TransferenceEstate_ID = cast(:TransferenceEstate_ID as int)
 Order By x.Key_ID
