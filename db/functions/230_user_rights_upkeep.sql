-- Upkeep of rights bound to reference records: a new record of a reference table given to those who
-- hold the table's records, rights of removed records cleared, and the rights tree's roots rebuilt.

-- Gives the new record v_sp_id of v_sptablename to every user (or only v_admuser_id when not 0) who
-- holds a live grant of a right on that table for some record; with v_onlyforfullrights only to those
-- whose grants of that right and base cover every other record of the table.
create function public.AdmAddRightForSpID(v_sptablename varchar, v_sp_id integer, v_admuser_id integer,
                                          v_onlyforfullrights boolean) returns void
  language plpgsql
as $$
declare
  v_total integer;
  g record;
begin
  if v_sptablename is null or v_sptablename !~ '^[A-Za-z_][A-Za-z0-9_]*$' then
    raise exception 'AdmAddRightForSpID: "%" is not a table name', v_sptablename;
  end if;
  execute format('select count(*) from %s where ID <> $1', v_sptablename) into v_total using v_sp_id;
  for g in
    select r.AdmUser_ID, r.AdmSpUserRight_ID, r.SpBase_ID, count(distinct r.Sp_ID) as held
      from AdmUserRights r
      join AdmSpUserRights c on c.ID = r.AdmSpUserRight_ID
     where lower(c.SpTableName) = lower(v_sptablename)
       and coalesce(r.IsDel, 'N') <> 'Y' and coalesce(r.IsDeny, 'N') <> 'Y'
       and r.Sp_ID <> 0 and r.Sp_ID <> v_sp_id
       and (coalesce(v_admuser_id, 0) = 0 or r.AdmUser_ID = v_admuser_id)
     group by r.AdmUser_ID, r.AdmSpUserRight_ID, r.SpBase_ID
  loop
    continue when v_onlyforfullrights and g.held < v_total;
    continue when exists (select 1 from AdmUserRights x
                           where x.AdmUser_ID = g.AdmUser_ID and x.AdmSpUserRight_ID = g.AdmSpUserRight_ID
                             and x.SpBase_ID = g.SpBase_ID and x.Sp_ID = v_sp_id and coalesce(x.IsDel, 'N') <> 'Y');
    insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel, AddDat)
    values (gen.GetGenValue('AdmUserRights'), g.AdmUser_ID, g.AdmSpUserRight_ID, g.SpBase_ID, v_sp_id, 'N', 'N',
            date_trunc('minute', localtimestamp));
  end loop;
end
$$;

-- Marks deleted the live rights on v_tablename bound to records of v_sptablename that are gone (or,
-- when the reference table has WithAdm, no longer marked 'Y' there).
create function public.AdmClearRightsForSpID(v_tablename varchar, v_sptablename varchar, v_admuser_id integer)
  returns void
  language plpgsql
as $$
declare
  v_withadm boolean;
  v_live text;
begin
  if v_sptablename is null or v_sptablename !~ '^[A-Za-z_][A-Za-z0-9_]*$' then
    raise exception 'AdmClearRightsForSpID: "%" is not a table name', v_sptablename;
  end if;
  select exists (select 1 from information_schema.columns
                  where table_schema = current_schema() and table_name = lower(v_sptablename)
                    and column_name = 'withadm')
    into v_withadm;
  v_live := format('select s.ID from %s s%s', v_sptablename,
                   case when v_withadm then ' where s.WithAdm = ''Y''' else '' end);
  execute format($sql$
    update AdmUserRights r
       set IsDel = 'Y', DelUser_ID = $1, DelDat = date_trunc('minute', localtimestamp)
      from AdmSpUserRights c
     where c.ID = r.AdmSpUserRight_ID
       and lower(c.TableName) = lower($2) and lower(c.SpTableName) = lower($3)
       and coalesce(r.IsDel, 'N') <> 'Y' and r.Sp_ID <> 0
       and r.Sp_ID not in (%s)$sql$, v_live)
    using v_admuser_id, v_tablename, v_sptablename;
end
$$;

-- The rights tree: every row's Main_ID is the root its Parent_ID chain leads to.
create function public.AdmReFillSpTables() returns void
  language sql
as $$
  with recursive tree(ID, Root) as (
    select ID, ID from AdmSpUserRights where Parent_ID is null or Parent_ID = 0 or Parent_ID = ID
    union all
    select c.ID, t.Root from AdmSpUserRights c join tree t on c.Parent_ID = t.ID where c.ID <> c.Parent_ID
  )
  update AdmSpUserRights a set Main_ID = t.Root from tree t where t.ID = a.ID and a.Main_ID is distinct from t.Root;
$$;
