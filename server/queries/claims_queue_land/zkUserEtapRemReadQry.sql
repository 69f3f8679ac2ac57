Select * From zkUserEtapReminderRead
 Where AdmUsers_ID = cast(:USERID as int)
   And zkSpEtapReminder_ID In (Select r.ID From zkSpEtapReminder r
                                Where r.ReminderConditionType In (cast(:ZKETAPRCTYPE_AFTERBEGDAT as int),
                                                                  cast(:ZKETAPRCTYPE_BEFOREENDDAT as int))) /*Begin_Where*/ /*End_Where*/
