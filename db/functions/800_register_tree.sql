-- Reading a register-tree configuration back: the effective register links of a node, its query kind,
-- its full row condition and the rows of a whole configuration as the main window builds its tree.

-- The effective links of a node (of every node for 0): the node's own, or, for a node without own
-- links, those of its children, down to the first descendants that have links of their own.
create or replace function cfg.SpMenuReestrTableFunc(v_id integer)
returns setof cfg.SpMenuReestr
language sql stable as $$
  with recursive n as (
    select m.ID from cfg.SpMenu m
     where (coalesce(v_id, 0) = 0 or m.ID = v_id) and coalesce(m.IsDel, 'N') <> 'Y'
    union
    select c.ID from cfg.SpMenu c
      join n on c.Parent_ID = n.ID
     where coalesce(c.IsDel, 'N') <> 'Y'
       and not exists (select 1 from cfg.SpMenuReestr r where r.cfgSpMenu_ID = n.ID)
  )
  select r.* from cfg.SpMenuReestr r where r.cfgSpMenu_ID in (select ID from n)
$$;

-- The query kind of a node: its links' one kind, 1 for {2, 3}, 6 for {5, 6}, 9 for {8, 9}, else null
-- (a register type without a kind counts as a kind of its own).
create or replace function cfg.GetQueryNameIDForMenu(v_id integer)
returns integer
language plpgsql stable as $$
declare
  v_kinds integer[];
begin
  select array_agg(distinct t.cfgSpQueryName_ID) into v_kinds
    from cfg.SpMenuReestrTableFunc(v_id) r
    join cfg.SpType t on t.ID = r.cfgSpType_ID;
  if v_kinds is null then
    return null;
  end if;
  if cardinality(v_kinds) = 1 then
    return v_kinds[1];
  end if;
  if cardinality(v_kinds) = 2 and array_position(v_kinds, null) is null then
    if v_kinds @> array[2, 3] then return 1; end if;
    if v_kinds @> array[5, 6] then return 6; end if;
    if v_kinds @> array[8, 9] then return 9; end if;
  end if;
  return null;
end
$$;

-- The register condition of a node (mode 1) and its full condition (mode 0: the conditions of the
-- node and its ancestors, the top-most first, then the register condition).
create or replace function cfg.GetSpMenuFilterSQL(v_id integer, v_mode integer)
returns text
language plpgsql stable as $$
declare
  crlf constant text := E'\r\n';
  r text := '';
  s text;
  f text;
  fld text;
  ids text;
  cur integer;
  c record;
begin
  if v_mode = 0 then
    cur := v_id;
    while cur is not null loop
      select nullif(trim(m.FilterSQL), ''), m.Parent_ID into f, cur from cfg.SpMenu m where m.ID = cur;
      if not found then
        exit;
      end if;
      if f is not null then
        if r <> '' then
          r := ' and ' || crlf || r;
        end if;
        r := '(' || f || ')' || r;
      end if;
    end loop;
    s := cfg.GetSpMenuFilterSQL(v_id, 1);
    if coalesce(s, '') <> '' then
      if r = '' then
        r := s;
      else
        r := r || ' and ' || crlf || '(' || crlf || s || crlf || ')';
      end if;
    end if;
    return r;
  elsif v_mode = 1 then
    if exists (select 1 from cfg.SpMenuReestr where cfgSpMenu_ID = v_id) then
      select fld_, ids_ into fld, ids from (
        select (select nullif(trim(q.SpReestrFieldName), '')
                  from cfg.SpMenuReestr x join cfg.SpType t on t.ID = x.cfgSpType_ID
                  join cfg.SpQueryName q on q.ID = t.cfgSpQueryName_ID
                 where x.cfgSpMenu_ID = v_id order by x.ID limit 1) as fld_,
               (select string_agg(x.cfgSpType_ID::text, ',' order by x.OrderByForAdd, x.ID)
                  from cfg.SpMenuReestr x where x.cfgSpMenu_ID = v_id) as ids_) a;
      if fld is not null then
        r := '(' || fld || ' in (' || ids || '))';
      end if;
      return r;
    end if;
    for c in select m.ID, nullif(trim(m.FilterSQL), '') as F from cfg.SpMenu m
              where m.Parent_ID = v_id and coalesce(m.IsDel, 'N') <> 'Y' order by m.OrderBy, m.ID loop
      if exists (select 1 from cfg.SpMenuReestr where cfgSpMenu_ID = c.ID) then
        select (select nullif(trim(q.SpReestrFieldName), '')
                  from cfg.SpMenuReestr x join cfg.SpType t on t.ID = x.cfgSpType_ID
                  join cfg.SpQueryName q on q.ID = t.cfgSpQueryName_ID
                 where x.cfgSpMenu_ID = c.ID order by x.ID limit 1),
               (select string_agg(x.cfgSpType_ID::text, ',' order by x.OrderByForAdd, x.ID)
                  from cfg.SpMenuReestr x where x.cfgSpMenu_ID = c.ID)
          into fld, ids;
        s := case when fld is null then '' else fld || ' in (' || ids || ')' end;
      else
        s := coalesce(cfg.GetSpMenuFilterSQL(c.ID, 1), '');
      end if;
      if c.F is not null then
        if s <> '' then
          s := '(' || c.F || ')' || ' and ' || crlf || '(' || s || ')';
        else
          s := '(' || c.F || ')';
        end if;
      end if;
      if s <> '' then
        if r <> '' then
          r := r || ' or ' || crlf;
        end if;
        r := r || '(' || s || ')';
      end if;
    end loop;
    return r;
  end if;
  return '';
end
$$;

-- The nodes of a configuration with their full condition, query kind and table kind (the flag is
-- kept for the callers of both databases and not used).
create or replace function cfg.SpMenuTableFunc(v_group integer, v_flag boolean)
returns table (ID integer, Main_ID integer, Parent_ID integer, OrderBy integer, Description varchar,
  IsFolder boolean, IsGroup boolean, MenuName varchar, MenuNameHint varchar, CaptionSpisFrm varchar,
  CaptionCardFrm varchar, FilterSQL varchar, FilterStr varchar, FilterDescription varchar, IsDel char(1),
  IsVirtual char(1), WorkName varchar, LastAccess timestamp, ImmediateOpen boolean, InitMassOper boolean,
  SpSloi_ID integer, admSQL text, admStr text, FullFilterSQL text, SpQueryName_ID integer, SpTableName_ID integer)
language sql stable as $$
  select m.ID, m.Main_ID, m.Parent_ID, m.OrderBy, m.Description, m.IsFolder, m.IsGroup, m.MenuName,
         m.MenuNameHint, m.CaptionSpisFrm, m.CaptionCardFrm, m.FilterSQL, m.FilterStr, m.FilterDescription,
         m.IsDel, m.IsVirtual, m.WorkName, m.LastAccess, m.ImmediateOpen, m.InitMassOper, m.SpSloi_ID,
         null::text, null::text, cfg.GetSpMenuFilterSQL(m.ID, 0), k.Kind, q.cfgSpTableName_ID
    from cfg.SpMenu m
    cross join lateral (select cfg.GetQueryNameIDForMenu(m.ID) as Kind) k
    left join cfg.SpQueryName q on q.ID = k.Kind
   where m.cfgSpMenuGroup_ID = v_group and coalesce(m.IsDel, 'N') <> 'Y'
$$;
