select 1 from SpReestr where ID = :ID
