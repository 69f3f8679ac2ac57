Select r.ID, r.CardID, r.EtapID, r.EtapBegDat, r.EtapRequiredEndDat, cast(r.Message as varchar(8000)) as Message,
       cast(r.EtapName as varchar(256)) as EtapName, r.ReminderDay, r.SpReminderID, r.ReminderConditionType
  From zkUserEtapReminders(cast(:USERID as int), cast(:ZKETAPRCTYPE_AFTERBEGDAT as int),
                           cast(:ZKETAPRCTYPE_BEFOREENDDAT as int)) r
 Order By r.ID
