Select * From UppJournalUv Where Key_ID = cast(:Key_ID as int) Order By DatUv, ID
