-- Reading the register tree back: the registers behind a node, its query kind, its conditions and
-- the nodes of one configuration as the client's tree dataset lays them out.

-- The effective links of a node (every node for 0): a node without links of its own stands for its
-- children, recursively; deleted nodes count for nothing.
create function cfg.SpMenuReestrTableFunc(v_id integer)
  returns table (ID integer, cfgSpMenu_ID integer, cfgSpType_ID integer, OrderByForAdd integer, LastAccess timestamp)
  language sql stable
  as $$
    with recursive walk (node) as (
      select m.ID from cfg.SpMenu m
       where (v_id = 0 or m.ID = v_id) and coalesce(m.IsDel, 'N') <> 'Y'
      union
      select c.ID from walk w
        join cfg.SpMenu c on c.Parent_ID = w.node
       where coalesce(c.IsDel, 'N') <> 'Y'
         and not exists (select 1 from cfg.SpMenuReestr o where o.cfgSpMenu_ID = w.node)
    )
    select r.ID, r.cfgSpMenu_ID, r.cfgSpType_ID, r.OrderByForAdd, r.LastAccess
      from cfg.SpMenuReestr r
     where r.cfgSpMenu_ID in (select node from walk)
  $$;

-- One query kind for a node: the one kind of its registers, or the mixed kind of two related ones.
create function cfg.GetQueryNameIDForMenu(v_id integer) returns integer
  language sql stable
  as $$
    select case
             when count(*) = 1 then max(k)
             when count(*) = 2 and count(k) = 2 and min(k) = 2 and max(k) = 3 then 1
             when count(*) = 2 and count(k) = 2 and min(k) = 5 and max(k) = 6 then 6
             when count(*) = 2 and count(k) = 2 and min(k) = 8 and max(k) = 9 then 9
           end
      from (select distinct t.cfgSpQueryName_ID as k
              from cfg.SpMenuReestrTableFunc(v_id) f
              join cfg.SpType t on t.ID = f.cfgSpType_ID) s
  $$;

-- The register field of a node with links of its own and its register ids, in the order of adding.
create function core.SpMenuOwnRegisterCond(v_id integer) returns text
  language sql stable
  as $$
    select case when max(trim(q.SpReestrFieldName)) <> ''
                then max(trim(q.SpReestrFieldName)) || ' in ('
                     || string_agg(r.cfgSpType_ID::text, ',' order by r.OrderByForAdd, r.ID) || ')'
           end
      from cfg.SpMenuReestr r
      join cfg.SpType t on t.ID = r.cfgSpType_ID
      left join cfg.SpQueryName q on q.ID = t.cfgSpQueryName_ID
     where r.cfgSpMenu_ID = v_id
  $$;

-- Mode 0: the node's whole condition (its ancestors' filters first, then its registers); mode 1:
-- the condition of its registers alone.
create function cfg.GetSpMenuFilterSQL(v_id integer, v_mode integer) returns text
  language plpgsql stable
  as $$
declare
  crlf constant text := E'\r\n';
  r text := '';
  s text;
  f text;
  own boolean;
  node record;
begin
  if v_mode = 0 then
    for node in
      with recursive up (ID, Parent_ID, FilterSQL, depth) as (
        select m.ID, m.Parent_ID, m.FilterSQL, 0 from cfg.SpMenu m where m.ID = v_id
        union all
        select p.ID, p.Parent_ID, p.FilterSQL, u.depth + 1 from up u join cfg.SpMenu p on p.ID = u.Parent_ID
         where u.depth < 64
      )
      select u.FilterSQL from up u order by u.depth
    loop
      f := trim(coalesce(node.FilterSQL, ''));
      if f <> '' then
        if r <> '' then
          r := ' and ' || crlf || r;
        end if;
        r := '(' || f || ')' || r;
      end if;
    end loop;
    s := coalesce(cfg.GetSpMenuFilterSQL(v_id, 1), '');
    if s <> '' then
      r := case when r = '' then s else r || ' and ' || crlf || '(' || crlf || s || crlf || ')' end;
    end if;
    return r;
  elsif v_mode = 1 then
    if exists (select 1 from cfg.SpMenuReestr o where o.cfgSpMenu_ID = v_id) then
      s := core.SpMenuOwnRegisterCond(v_id);
      return case when coalesce(s, '') <> '' then '(' || s || ')' else '' end;
    end if;
    for node in
      select c.ID, c.FilterSQL from cfg.SpMenu c
       where c.Parent_ID = v_id and c.ID <> v_id and coalesce(c.IsDel, 'N') <> 'Y'
       order by c.OrderBy, c.ID
    loop
      own := exists (select 1 from cfg.SpMenuReestr o where o.cfgSpMenu_ID = node.ID);
      s := case when own then coalesce(core.SpMenuOwnRegisterCond(node.ID), '')
                else coalesce(cfg.GetSpMenuFilterSQL(node.ID, 1), '') end;
      f := trim(coalesce(node.FilterSQL, ''));
      if f <> '' then
        s := case when s <> '' then '(' || f || ')' || ' and ' || crlf || '(' || s || ')' else '(' || f || ')' end;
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

-- The nodes of a configuration not deleted, as the client's tree dataset has them; the flag is kept
-- for the callers (0 / False) and not used.
create function cfg.SpMenuTableFunc(v_group integer, v_flag boolean)
  returns setof cfg.SpMenuTableRow
  language sql stable
  as $$
    select m.ID, m.Main_ID, m.Parent_ID, m.OrderBy, m.Description::varchar(1024), m.IsFolder, m.IsGroup,
           m.MenuName::varchar(64), m.MenuNameHint::varchar(128), m.CaptionSpisFrm::varchar(128),
           m.CaptionCardFrm::varchar(128), m.FilterSQL, m.FilterStr::varchar(1024), m.FilterDescription::varchar(2048),
           null::varchar(2048), null::varchar(2048), m.IsDel::varchar(1), m.IsVirtual::varchar(1), m.WorkName::varchar(128),
           m.LastAccess, cfg.GetSpMenuFilterSQL(m.ID, 0), k.kind, q.cfgSpTableName_ID, m.ImmediateOpen,
           m.InitMassOper, m.SpSloi_ID
      from cfg.SpMenu m
      cross join lateral (select cfg.GetQueryNameIDForMenu(m.ID) as kind) k
      left join cfg.SpQueryName q on q.ID = k.kind
     where m.cfgSpMenuGroup_ID = v_group and coalesce(m.IsDel, 'N') <> 'Y'
     order by m.OrderBy, m.ID
  $$;

create function cfg.SpMenuTableFunc(v_group integer, v_flag integer)
  returns setof cfg.SpMenuTableRow
  language sql stable
  as $$ select * from cfg.SpMenuTableFunc(v_group, v_flag <> 0) $$;
