-- Type names that the query texts use in casts (cast(x as SmallDateTime) and the like).
create domain public.datetime as timestamp(3);
create domain public.smalldatetime as timestamp(0);
create domain public.tinyint as smallint check (value between 0 and 255);
