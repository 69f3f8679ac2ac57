select KBKLabel from SpUNPReestr where ID = :ID
