Select * From TransferedEstate Where TransferenceEstate_ID = cast(:TransferenceEstate_ID as int) Order By Key_ID
