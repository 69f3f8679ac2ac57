Select t.*, cast(null as int) as MasterTable, d.NDoc, d.DDoc
  From TransferenceEstate t
  Left Join Docs d On d.ID = t.Docs_ID
 Where t.Key_ID = cast(:Key_ID as int)
 Order By t.Dat Desc
