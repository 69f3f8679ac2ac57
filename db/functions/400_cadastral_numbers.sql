-- Cadastral numbers of land plots: the normal writing of a number, the next free number of a quarter,
-- the full number of a plot and the search for another object holding a full number.

-- Region, district and quarter padded (2, 2, 7 digits, each followed by a colon), the plot number
-- without leading zeros. Blanks are dropped first; a text that is no colon-separated number of at
-- most four parts comes back as it came.
create function public.GetNormalKNum(v_knum varchar, v_mode integer default 0) returns varchar
  language plpgsql immutable
as $$
declare
  t varchar := replace(v_knum, ' ', '');
  p varchar[];
  widths integer[] := array[2, 2, 7];
  r varchar := '';
begin
  if t is null or t ~* '[.,\-de]' or length(t) - length(replace(t, ':', '')) > 3 then
    return v_knum;
  end if;
  p := string_to_array(t, ':');
  for i in 1 .. array_length(p, 1) loop
    if p[i] !~ '^[0-9]+$' or (i <= 3 and length(p[i]) > widths[i]) then
      return v_knum;
    end if;
  end loop;
  for i in 1 .. array_length(p, 1) loop
    r := r || case when i <= 3 then lpad(p[i], widths[i], '0') || ':'
                   else coalesce(nullif(ltrim(p[i], '0'), ''), '0') end;
  end loop;
  return r;
end
$$;

-- The largest plot number of the quarter plus one, as wide as its widest number and at least four
-- digits; a number that outgrows that keeps all its digits.
create function public.LGetNextKNum(v_spkvartal_id integer) returns varchar
  language sql stable
as $$
  select lpad(n::varchar, greatest(w, 4, length(n::varchar)), '0')
    from (select coalesce(max(case when trim(l.KNum) ~ '^[0-9]+$' then trim(l.KNum)::bigint
                                   when coalesce(trim(l.KNum), '') = '' then 0 end), 0) + 1 as n,
                 coalesce(max(length(trim(l.KNum))), 0) as w
            from Land l where l.SpKvartal_ID = v_spkvartal_id) q
$$;

-- The plot's whole number: the quarter's leading part and number, then the plot's own number. The book
-- keeps a quarter's name with its closing colon; a name typed without one gets it here.
-- In PL/pgSQL so that the connection keeps its plan: the lists and cards call it in their columns, and an
-- SQL function's body is planned anew in every statement that calls it. One plan serves every key, made
-- at the first call rather than for each of the first five.
create function public.LGetFullKNum(v_id integer) returns varchar
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (
    select coalesce(k.Area, '') || rtrim(coalesce(k.Name, ''), ':') || ':' || trim(o.KNum)
      from AppartLandView o join SpKvartal k on k.ID = o.SpKvartal_ID
     where o.ID = v_id and coalesce(trim(o.KNum), '') <> ''
     limit 1);
end
$$;
