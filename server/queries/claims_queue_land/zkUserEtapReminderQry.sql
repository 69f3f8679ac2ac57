Select r.* From zkUserEtapReminders(cast(:USERID as int), cast(:ZKETAPRCTYPE_AFTERBEGDAT as int),
                                    cast(:ZKETAPRCTYPE_BEFOREENDDAT as int)) r
 Order By r.ID
