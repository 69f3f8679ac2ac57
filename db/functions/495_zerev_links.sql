-- The links of own records to the records of the outside land register (GU_LinkedIDs): made once,
-- refused when either side is already linked otherwise, deleted by either side.

create function public.CreateZerevLink(v_tablename varchar, v_ownid integer, v_zerevid varchar) returns void
  language plpgsql volatile
as $$
declare
  n integer;
  other text;
  err text;
begin
  if exists (select 1 from GU_LinkedIDs where TableName = v_tablename and OLV_ID = v_ownid and ZEREV_ID = v_zerevid) then
    return;
  end if;
  select count(*), min(OLV_ID::text) into n, other from GU_LinkedIDs where TableName = v_tablename and ZEREV_ID = v_zerevid;
  if n > 1 then
    err := 'Обнаружено несколько связей для указанного идентификатора VADAZ';
  elsif n = 1 and other <> v_ownid::text then
    err := format('Указанный идентификатор VADAZ  уже связан с другой записью АС ОЛВ (%s)!', other);
  end if;
  if err is null then
    select count(*), min(ZEREV_ID) into n, other from GU_LinkedIDs where TableName = v_tablename and OLV_ID = v_ownid;
    if n > 1 then
      err := 'Обнаружено несколько связей для указанного идентификатора АС ОЛВ';
    elsif n = 1 and other is distinct from v_zerevid then
      err := format('Указанный идентификатор АС ОЛВ уже связан с другой записью в VADAZ (%s)', other);
    end if;
  end if;
  if err is not null then
    raise exception '%', format(E'Ошибка при создании связи между идентификатором АС ОЛВ (%s) и VADAZ (%s).\r%s',
      v_ownid, v_zerevid, err);
  end if;
  begin
    insert into GU_LinkedIDs (ID, TableName, ZEREV_ID, OLV_ID, CreateIst, LastAccess, MainTableName, MainOLV_ID)
    values (gen.GetGenValue('GU_LinkedIDs'), v_tablename, v_zerevid, v_ownid, 2, now(), v_tablename, v_ownid);
  exception when others then
    raise exception 'Ошибка при создании связи между идентификаторами АС ОЛВ и VADAZ (%)', sqlerrm;
  end;
end
$$;

create function public.DeleteZerevLinkByZerevID(v_tablename varchar, v_zerevid varchar) returns integer
  language sql volatile
  as $$with d as (delete from GU_LinkedIDs where TableName = v_tablename and upper(ZEREV_ID) = upper(v_zerevid) returning 1)
       select count(*)::integer from d$$;

create function public.DeleteZerevLinkByOwnID(v_tablename varchar, v_ownid integer) returns integer
  language sql volatile
  as $$with d as (delete from GU_LinkedIDs where TableName = v_tablename and OLV_ID = v_ownid returning 1)
       select count(*)::integer from d$$;
