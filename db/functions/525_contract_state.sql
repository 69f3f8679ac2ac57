-- Changes of a contract's state that the contract cards ask for: ending the previous contract,
-- groups, closing and reopening a chain, the outside-system id. Each runs as one statement, audited
-- field by field in the name of the user given. Table names come from a fixed list.

-- 'Arenda' when the id is a lease, else 'LArenda'.
create function core.DogTable(v_id integer) returns varchar
  language sql stable
  as $$ select case when exists (select 1 from Arenda a where a.ID = v_id) then 'Arenda' else 'LArenda' end $$;

create function core.CheckDogTable(v_table varchar) returns varchar
  language plpgsql immutable
as $$
begin
  if v_table is null or v_table not in ('Arenda', 'LArenda') then
    raise exception 'Недопустимая таблица договоров: %', v_table;
  end if;
  return v_table;
end
$$;

create function core.ClosePredDog(v_id integer, v_enddat timestamp, v_endreason varchar, v_setstate integer,
                                  v_user_id integer) returns void
  language plpgsql
as $$
declare
  v_table varchar := core.DogTable(v_id);
  o record;
begin
  execute format('select SpState_ID, EndDat, FactEndDat, EndReason from %I where ID = $1', lower(v_table)) into o using v_id;
  execute format('update %I set SpState_ID = case when $2 >= 1 then $2 else SpState_ID end, EndDat = $3,'
                 ' FactEndDat = date_trunc(''day'', $3), EndReason = $4, LastAccess = now() where ID = $1', lower(v_table))
    using v_id, v_setstate, v_enddat, v_endreason;
  if v_setstate >= 1 then
    perform spAUDIT('SpState_ID', v_table, 2, v_id, v_id, v_user_id, o.SpState_ID::varchar, v_setstate::varchar);
  end if;
  perform spAUDIT('EndDat', v_table, 2, v_id, v_id, v_user_id, to_char(o.EndDat, 'DD.MM.YYYY'),
                  to_char(v_enddat, 'DD.MM.YYYY'));
  perform spAUDIT('FactEndDat', v_table, 2, v_id, v_id, v_user_id, to_char(o.FactEndDat, 'DD.MM.YYYY'),
                  to_char(v_enddat, 'DD.MM.YYYY'));
  perform spAUDIT('EndReason', v_table, 2, v_id, v_id, v_user_id, o.EndReason, v_endreason);
end
$$;

-- Moves every contract of a group (v_ingroup) or of a chain (otherwise) to the new group, with one
-- audit row and one user operation on a contract of it.
create function core.MoveDogGroup(v_table varchar, v_ingroup boolean, v_key integer, v_oldgroup integer,
                                  v_newgroup integer, v_user_id integer) returns void
  language plpgsql
as $$
declare
  d record;
  v_oper integer;
begin
  v_table := core.CheckDogTable(v_table);
  execute format('select ID, SpState_ID from %I where %s = $1 order by ID limit 1', lower(v_table),
                 case when v_ingroup then 'Group_ID' else 'Main_ID' end) into d using v_key;
  execute format('update %I set Group_ID = $2, LastAccess = now() where %s = $1', lower(v_table),
                 case when v_ingroup then 'Group_ID' else 'Main_ID' end) using v_key, v_newgroup;
  perform spAUDIT('Group_ID', v_table, 2, d.ID, d.ID, v_user_id, v_oldgroup::varchar, v_newgroup::varchar);
  select o.ID into v_oper from SpOper o
   where o.WorkName = case when v_ingroup then 'InGroupDog' else 'OutGroupDog' end order by o.ID limit 1;
  if v_oper is not null then
    perform spUserOper(d.ID, v_user_id, v_oper, now()::timestamp,
                       case when v_ingroup then 'Включение в группу' else 'Исключение из группы' end, null,
                       d.SpState_ID, null, null);
  end if;
end
$$;

-- Closes (Y) or reopens (N) a contract's whole chain.
create function core.SetDogClosed(v_id integer, v_closed varchar, v_user_id integer) returns void
  language plpgsql
as $$
declare
  v_table varchar := core.DogTable(v_id);
  v_old varchar;
begin
  execute format('select IsClosed from %I where ID = $1', lower(v_table)) into v_old using v_id;
  execute format('update %I set IsClosed = $2, LastAccess = now() where Main_ID = $1', lower(v_table)) using v_id, v_closed;
  perform spAUDIT('IsClosed', v_table, 2, v_id, v_id, v_user_id, v_old, v_closed);
end
$$;

-- The id of a contract in the outside document system (the land-lease table is looked at first).
create function core.SetDogQADE(v_id integer, v_qade uuid) returns void
  language sql
as $$
  update LArenda set QADE_ID = v_qade, LastAccess = now() where ID = v_id;
  update Arenda set QADE_ID = v_qade, LastAccess = now()
   where ID = v_id and not exists (select 1 from LArenda l where l.ID = v_id);
$$;
