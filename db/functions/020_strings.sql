-- String functions under the names the query texts use.

-- Length without trailing blanks (leading blanks count).
create function public.Len(s text) returns integer
  language sql immutable strict parallel safe
  as $$select length(rtrim(s, ' '))$$;
create function public.Len(n numeric) returns integer
  language sql immutable strict parallel safe
  as 'select length(n::text)';

-- Position (from 1) of what in s, searching from start; 0 when not found. A start below 1 searches
-- from the beginning.
create function public.CharIndex(what text, s text, start integer default 1) returns integer
  language plpgsql immutable parallel safe
as $$
declare
  p integer;
begin
  if what is null or s is null or start is null then
    return null;
  end if;
  if what = '' then
    return 0;
  end if;
  if start < 1 then
    start := 1;
  end if;
  p := strpos(substr(s, start), what);
  return case when p = 0 then 0 else p + start - 1 end;
end
$$;

-- s repeated n times; null for a negative count.
create function public.Replicate(s text, n integer) returns text
  language sql immutable strict parallel safe
  as 'select case when n < 0 then null else repeat(s, n) end';

-- A number as right-justified text of len characters with that many decimals (at most 16). Decimals are
-- given up from the right while the text is too long; when even the whole number does not fit, the
-- result is len asterisks.
create function public.Str(x double precision, len integer default 10, decimals integer default 0) returns text
  language plpgsql immutable parallel safe
as $$
declare
  d integer;
  t text;
begin
  if x is null or len is null or decimals is null or len < 1 or decimals < 0 or len > 8000 then
    return null;
  end if;
  for d in reverse least(decimals, 16)..0 loop
    t := round(x::numeric, d)::text;
    if length(t) <= len then
      return lpad(t, len);
    end if;
  end loop;
  return repeat('*', len);
end
$$;
