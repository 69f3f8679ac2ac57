Select * From UppJournalUv Where Key_ID = cast(:ID as int) Order By DatUv, ID
