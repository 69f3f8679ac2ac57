Select x.*, Cast(o.FullName As VarChar(1024)) as Name
  From TransferedEstate x
  Left Join Lateral (Select * From AllObjectsView v Where v.ID = x.Key_ID Offset 0) o On True
 Where x.TransferenceEstate_ID = cast(:TransferenceEstate_ID as int)
 Order By x.Key_ID
