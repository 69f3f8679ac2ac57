select UGetNachForPeriod(:Reestr, :Subj, :Arenda, :Start, GetTekDate()::timestamp, null::integer, 11)
