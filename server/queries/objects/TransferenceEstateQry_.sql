Select t.*, cast(null as int) as MasterTable From TransferenceEstate t Where t.Key_ID = cast(:Key_ID as int) Order By t.Dat Desc
