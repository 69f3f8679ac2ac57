select ID from SpStreet where coalesce(OKTMO, OKATO) is not null limit 1
