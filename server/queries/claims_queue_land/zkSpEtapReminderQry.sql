Select ID, zkSpEtap_ID, Day, ReminderConditionType, Message, RecipientIsExecutor, RecipientIsCurator, RecipientIsInspector,
       RecipientIsUsersList, LastAccess
  From zkSpEtapReminder Order By ID
