-- The base of a user who has none: the first base in use.
create function public.GetDefBaseID() returns integer
  language sql stable
  as $$ select coalesce((select min(ID) from SpBase where ID > 0 and coalesce(IsDel, 'N') <> 'Y'), 0) $$;
