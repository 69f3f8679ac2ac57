select ID from SpRai where coalesce(OKTMO, OKATO) is not null limit 1
