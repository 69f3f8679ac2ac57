-- Id generators: one sequence per table in schema gen, named after the table in lower case.

-- The sequence name of a table or generator name: lower case, without "design.", with the books
-- kept in cfg.SpType, the L-twins of Koef and ArSum, and the objects and subjects sharing one id space.
create function gen.GenName(v_name text) returns text
  language plpgsql immutable parallel safe
as $$
declare
  n text := lower(trim(v_name));
begin
  if n like 'design.%' then
    n := substr(n, 8);
  end if;
  return case
    when n in ('spdocgroup', 'spcardstype', 'spreestr', 'splardogtype', 'spardogtype', 'spunpreestr',
               'zkspreestr', 'krspreestr', 'spcmckind') then 'sptype'
    when n = 'lkoef' then 'koef'
    when n = 'larsum' then 'arsum'
    -- accounting objects and subjects share one id space: details find their owner by Key_ID alone
    when n in ('land', 'build', 'cards', 'urfiz') then 'appart'
    else n end;
end
$$;

-- The sequence of a name, or an error naming it.
create function gen.GenSequence(v_name text) returns regclass
  language plpgsql stable
as $$
declare
  seq regclass := to_regclass(format('gen.%I', gen.GenName(v_name)));
begin
  if seq is null or (select relkind from pg_class where oid = seq) <> 'S' then
    raise exception 'Генератор "%" не найден', v_name using errcode = '42P01';
  end if;
  return seq;
end
$$;

-- The next id of a table's generator; values are distinct and increase in the order they are taken,
-- across all connections (the sequences keep no per-session cache).
create function gen.GetGenValue(v_name text) returns integer
  language sql volatile
  as 'select nextval(gen.GenSequence(v_name))::integer';

-- The next v_count values at once, in the order they were taken (a file's new rows in one call).
-- The sequence is looked up once: the planner folds a subquery of the look-up into every row.
create function gen.GetGenValues(v_name text, v_count integer) returns setof integer
  language plpgsql volatile
as $$
declare
  seq regclass := gen.GenSequence(v_name);
begin
  return query select nextval(seq)::integer as v from generate_series(1, v_count) g order by 1;
end
$$;

create function public.GetGenValue(v_name text) returns integer
  language sql volatile
  as 'select gen.GetGenValue(v_name)';

-- The range of ids a generator may use when gen.generators does not say: the whole positive range
-- of an integer id.
create function gen.GetInitInfoForGenerator(v_name text, out BeginVal bigint, out EndVal bigint)
  language sql immutable parallel safe
  as 'select 1::bigint, 2147483647::bigint';

-- Brings the generators up to the data of their tables: the next id handed out becomes the largest
-- id of the table within the generator's range plus a step (1 for reference books, 9 for others),
-- unless the generator is already past it. Empty or null: every generator.
create function gen.SetGenerators(v_tablename text default '') returns void
  language plpgsql volatile
as $$
declare
  target text := nullif(gen.GenName(coalesce(v_tablename, '')), '');
  seq record;
  tbl record;
  names text[];
  schemas text[];
  b bigint;
  e bigint;
  init record;
  maxid bigint;
  m bigint;
  col text;
  cur bigint;
  called boolean;
  alter_text text;
  has_table boolean;
begin
  for seq in
    select c.oid::regclass as oid, c.relname as name
      from pg_class c join pg_namespace n on n.oid = c.relnamespace
     where n.nspname = 'gen' and c.relkind = 'S' and (target is null or c.relname = target)
     order by c.relname
  loop
    names := case seq.name
      when 'koef' then array['koef', 'lkoef']
      when 'arsum' then array['arsum', 'larsum']
      when 'appart' then array['appart', 'land', 'build', 'cards', 'urfiz']
      else array[seq.name] end;
    schemas := case when seq.name = 'sptype' then array['cfg'] else array['public', 'design', 'cfg', 'core', 'fias'] end;

    select g.BeginVal, g.EndVal into b, e from gen.generators g where g.Name = seq.name;
    init := gen.GetInitInfoForGenerator(seq.name);
    alter_text := '';
    if b is null and init.BeginVal is not null and (e is null or init.BeginVal <= e) then
      b := init.BeginVal;
      alter_text := alter_text || format(' minvalue %s start with %s', b, b);
    end if;
    if e is null and init.EndVal is not null and (b is null or init.EndVal >= b) then
      e := init.EndVal;
      alter_text := alter_text || format(' maxvalue %s', e);
    end if;
    if b is null or b = 0 then
      b := 1;
    end if;

    maxid := null;
    has_table := false;
    for tbl in
      select c.oid::regclass as oid, lower(c.relname) as name
        from pg_class c join pg_namespace n on n.oid = c.relnamespace
       where c.relkind in ('r', 'p') and lower(c.relname) = any(names) and n.nspname = any(schemas)
         and exists (select 1 from pg_attribute a
                      where a.attrelid = c.oid and lower(a.attname) = 'id' and not a.attisdropped
                        and a.atttypid in ('smallint'::regtype, 'integer'::regtype, 'bigint'::regtype))
    loop
      has_table := true;
      -- contract groups take their ids from the contracts' generator
      for col in
        select a.attname from pg_attribute a
         where a.attrelid = tbl.oid and a.attnum > 0 and not a.attisdropped
           and (lower(a.attname) = 'id' or (tbl.name in ('arenda', 'larenda') and lower(a.attname) = 'group_id'))
      loop
        execute format('select max(%I) from %s where %I between $1 and $2', col, tbl.oid, col)
          into m using b, coalesce(e, 9223372036854775807);
        maxid := greatest(maxid, m);
      end loop;
    end loop;
    continue when not has_table;

    maxid := greatest(coalesce(maxid, 1), b);
    execute format('select last_value, is_called from %s', seq.oid) into cur, called;
    if not called then
      cur := cur - 1;
    end if;
    if cur < 1 then
      cur := 1;
    end if;
    execute format('alter sequence %s%s restart with %s', seq.oid, alter_text,
                   greatest(cur, maxid) + case when seq.name like 'sp%' then 1 else 9 end);
  end loop;
end
$$;

-- Gives the last number handed out by a generator back (a new record abandoned before it was saved): the
-- generator steps back by one, and only while the number given is still the last it handed out. An unknown
-- name changes nothing. Decrements are serialised; a number another session draws at the same instant can
-- still come twice, which only a record's own key would catch, so keys never come back this way.
create function public.DecrementGenValue(v_name text, v_value integer) returns void
  language plpgsql volatile
as $$
declare
  seq regclass := to_regclass(format('gen.%I', gen.GenName(v_name)));
  cur bigint;
  called boolean;
begin
  if seq is null or (select relkind from pg_class where oid = seq) <> 'S' then
    return;
  end if;
  perform pg_advisory_xact_lock(seq::oid::bigint);
  execute format('select last_value, is_called from %s', seq) into cur, called;
  if not called or cur <> v_value then
    return;
  end if;
  if v_value > 1 then
    perform setval(seq, v_value - 1, true);
  else
    perform setval(seq, 1, false);
  end if;
end
$$;
