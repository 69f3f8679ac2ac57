select ID from SpUNPReestr where ID = :ID and coalesce(AutoNachPenja, '') <> ''
