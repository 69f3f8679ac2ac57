-- The database session as reservations name it: the client's address and the session's start (in UTC,
-- so that every session writes another's name alike), then its server process, since two connections
-- of one address can start within the same microsecond.
create function core.SessionIdOf(v_addr inet, v_start timestamptz, v_pid integer) returns varchar
  language sql immutable
  as $$ select coalesce(host(v_addr), 'local') || ' ' || to_char(v_start at time zone 'UTC', 'YYYY-MM-DD HH24:MI:SS.US')
               || ' ' || v_pid $$;

create function public.GetSessionID() returns varchar
  language sql stable
  as $$ select core.SessionIdOf(a.client_addr, a.backend_start, a.pid) from pg_stat_activity a where a.pid = pg_backend_pid() $$;

-- Reservations of database sessions that have ended. Nothing goes while some session cannot be seen
-- whole (a role without the right to read every session's start): its reservations may be live. A role
-- that may read them all sees a session without a start only while it is still connecting, before it
-- can hold anything.
create function core.ClearEndedSessionLocks() returns void
  language sql
as $$
  with live as (select array_agg(core.SessionIdOf(a.client_addr, a.backend_start, a.pid)) filter (where a.backend_start is not null) as ids,
                       bool_or(a.backend_type = 'client backend' and a.backend_start is null)
                         and not pg_has_role(current_user, 'pg_read_all_stats', 'USAGE') as hidden
                  from pg_stat_activity a)
  delete from ObjectLock l using live
   where not coalesce(live.hidden, false) and l.Session_ID <> all (coalesce(live.ids, '{}'))
$$;

create function core.ReestrNumLockName(v_counter integer, v_number integer) returns varchar
  language sql immutable
  as $$ select 'ReestrCategorySimpleNumber-' || v_counter || '-' || v_number $$;

create function public.ClearReestrCategoryNumHoles() returns void
  language sql
as $$
  -- each hole looks its number up in the family's index: the few holes never make a pass over every number
  delete from ReestrCategoryNumHole h
   where h.ID in (select x.ID from ReestrCategoryNumHole x
                   cross join lateral (select 1 from NReestr n
                                        where n.SpReestrCategoryNum_ID = x.SpReestrCategoryNum_ID
                                          and n.SimpleNumber = x.SimpleNumber limit 1) used)
$$;

create function public.RemoveReestrCategoryNumLock(V_SpReestrCategoryNum_ID integer, V_SimpleNumber integer,
                                                   V_WithDeleteHole integer) returns void
  language sql
as $$
  delete from ObjectLock
   where Object = core.ReestrNumLockName(V_SpReestrCategoryNum_ID, V_SimpleNumber) and Session_ID = GetSessionID();
  delete from ReestrCategoryNumHole
   where V_WithDeleteHole = 1 and SpReestrCategoryNum_ID = V_SpReestrCategoryNum_ID and SimpleNumber = V_SimpleNumber;
$$;

-- A number padded with zeros to a length; a longer one keeps its last digits.
create function core.PadNumber(v_val varchar, v_len integer) returns varchar
  language sql immutable
  as $$ select case when v_len is null then v_val else right(lpad(v_val, greatest(v_len, length(v_val)), '0'), v_len) end $$;

-- A number template filled in: every tag "[name]" or "[name(width)]" whose name is one of v_names
-- becomes its value, shaped by its mode ('pad': padded or cut to the width by PadNumber; 'cut': the
-- first width characters; anything else: as it is). A width that is not a number counts as none;
-- tags of other names, and tags whose value is null, stay as they are.
create function core.FillNumberTemplate(v_tpl varchar, v_names varchar[], v_values varchar[], v_modes varchar[])
  returns varchar
  language plpgsql immutable
as $$
declare
  m text[];
  i integer;
  v_len integer;
  v_val varchar;
  v_res varchar := v_tpl;
begin
  for m in select regexp_matches(v_tpl, '\[([^\[\]()]+)(?:\(([^\[\]()]*)\))?\]', 'g') loop
    i := array_position(v_names, m[1]::varchar);
    continue when i is null or v_values[i] is null;
    v_len := case when m[2] ~ '^\d{1,9}$' then m[2]::integer end;
    v_val := case v_modes[i]
      when 'pad' then core.PadNumber(v_values[i], v_len)
      when 'cut' then case when v_len is null then v_values[i] else left(v_values[i], v_len) end
      else v_values[i]
    end;
    v_res := replace(v_res, '[' || m[1] || coalesce('(' || m[2] || ')', '') || ']', v_val);
  end loop;
  return v_res;
end
$$;

-- The card number a register number gives: without its temporary or permanent mark, with points
-- after the first, second and (not for subjects) third digit.
create function core.NReestrToNKar(v_nreestr varchar, v_issubject boolean) returns varchar
  language plpgsql immutable
as $$
declare
  t varchar := trim(v_nreestr);
  p integer;
begin
  if length(t) > 1 and left(t, 1) in ('П', 'В') then
    t := substr(t, 2);
  end if;
  foreach p in array case when v_issubject then array[2, 4] else array[2, 4, 6] end loop
    if length(t) >= p and substr(t, p, 1) <> '.' then
      t := left(t, p - 1) || '.' || substr(t, p);
    end if;
  end loop;
  return t;
end
$$;

-- The register and base of a card that can carry a register number, found by its key alone.
create function core.NumberedCard(v_id integer, out SpReestr_ID integer, out SpBase_ID integer)
  language sql stable
as $$
  select x.SpReestr_ID, x.SpBase_ID
    from (select a.SpReestr_ID::integer, a.SpBase_ID from Appart a where a.ID = v_id
          union all select l.SpReestr_ID::integer, l.SpBase_ID from Land l where l.ID = v_id
          union all select u.SpReestr_ID::integer, u.SpBase_ID from UrFiz u where u.ID = v_id
          union all select c.SpCardsType_ID, c.SpBase_ID from Cards c where c.ID = v_id) x
   limit 1
$$;

-- The whole drawing; IsBalance tells that the counter is the balance holder and the number its
-- counter of objects on the balance.
create function core.DrawReestrNumber(v_obj_id integer, v_istemporary integer, v_user_id integer,
                                      out o_number varchar, out o_simple integer, out o_category integer,
                                      out o_counter integer, out o_isbalance boolean, out o_error varchar)
  language plpgsql
as $$
declare
  o record;
  r record;
  v_tpl varchar;
  v_catlit varchar;
  v_island boolean := exists (select 1 from Land l where l.ID = v_obj_id);
  v_issubj boolean := exists (select 1 from UrFiz u where u.ID = v_obj_id);
  v_hasn boolean;
  v_hasnstar boolean;
  v_kept integer;
  a record;
  v_hasadr boolean;
  v_citycode varchar;
  v_holder integer;
  v_suffix varchar;
  v_holdernkar varchar;
  v_holdernreestr varchar;
  v_balcounter integer;
  v_in838 boolean;
  v_num integer;
begin
  o_isbalance := false;
  perform core.ClearEndedSessionLocks();
  select * into o from core.NumberedCard(v_obj_id);
  v_in838 := coalesce(o.SpReestr_ID in (8, 38), false);
  select s.ID, s.SpReestrCategory_ID, s.Litera, s.NCode into r
    from PodReestr p join SpReestr s on s.ID = p.SpPodReestr_ID
   where p.Key_ID = v_obj_id and s.SpReestrCategory_ID is not null
     and GetTekDate() between coalesce(p.BegDat, timestamp '1900-01-01') and coalesce(p.EndDat, timestamp '2079-01-01')
   order by p.BegDat desc nulls last, p.ID desc limit 1;
  if not found then
    select s.ID, s.SpReestrCategory_ID, s.Litera, s.NCode into r from SpReestr s where s.ID = o.SpReestr_ID;
  end if;
  o_category := r.SpReestrCategory_ID;
  if o_category is null then
    o_error := 'Не определена категория реестра!';
    return;
  end if;
  select coalesce(b.NTemplate, c.NTemplate), coalesce(b.SpReestrCategoryNum_ID, c.SpReestrCategoryNum_ID), c.Litera
    into v_tpl, o_counter, v_catlit
    from SpReestrCategory c
    left join SpReestrCategoryBase b on b.SpReestrCategory_ID = c.ID and b.SpBase_ID = o.SpBase_ID
   where c.ID = o_category;
  if trim(coalesce(v_tpl, '')) = '' then
    o_error := 'Шаблон номера не указан!';
    return;
  end if;
  v_hasn := v_tpl ~ '\[Н(\(\d*\))?\]';
  v_hasnstar := v_tpl ~ '\[Н\*(\(\d*\))?\]';
  o_isbalance := v_tpl ~ '\[РНБалансодержателя(\(\d*\))?\]' and v_tpl ~ '\[ИНОБалансодержателя(\(\d*\))?\]';
  if v_hasn and v_hasnstar then
    o_error := 'Недопустимо одновременное использование тэгов [Н] и [Н*]!';
    return;
  elsif o_isbalance and (v_hasn or v_hasnstar) then
    o_error := 'Недопустимо одновременное использование тэгов [РНБалансодержателя] и [ИНОБалансодержателя] с тэгом'
             || ' [Н] или [Н*]!';
    return;
  elsif not o_isbalance and o_counter is null then
    o_error := 'Не определен счетчик порядковых номеров!';
    return;
  end if;
  if v_hasnstar then
    select n.SimpleNumber into v_kept from NReestr n
     where n.Key_ID = v_obj_id and n.BegDat < GetTekDate() and n.SimpleNumber is not null
     order by n.BegDat desc, n.ID desc limit 1;
  end if;

  select d.SpGorod_ID, d.SpNP_ID, d.SpArea_ID into a
    from Adr d where d.Key_ID = v_obj_id and d.SpAdrType_ID = 0 order by d.ID limit 1;
  v_hasadr := found;
  if v_tpl ~ '\[ИДГорода(\(\d*\))?\]' and a.SpGorod_ID is null then
    o_error := 'Не указан населенный пункт объекта!';
    return;
  end if;
  if v_tpl ~ '\[КодГорода(\(\d*\))?\]' then
    if not v_hasadr then
      o_error := 'Не указан адрес объекта!';
      return;
    end if;
    v_citycode := coalesce(nullif(trim((select n.NCode from SpNP n where n.ID = a.SpNP_ID)), ''),
                           nullif(trim((select g.NCode from SpGorod g where g.ID = a.SpGorod_ID)), ''),
                           nullif(trim((select s.NCode from SpArea s where s.ID = a.SpArea_ID)), ''),
                           nullif(trim(GetConst('OtherAreaNCodeForNReestr', '')), ''));
    if v_citycode is null then
      o_error := 'Код города не определен!';
      return;
    end if;
  end if;
  if v_tpl ~ '\[РЛит(\(\d*\))?\]' and trim(coalesce(r.Litera, '')) = '' then
    o_error := 'Не указана литера реестра/подреестра!';
    return;
  elsif v_tpl ~ '\[РКН(\(\d*\))?\]' and trim(coalesce(r.NCode, '')) = '' then
    o_error := 'Не указан код нумерации реестра/подреестра!';
    return;
  elsif v_tpl ~ '\[КЛит(\(\d*\))?\]' and trim(coalesce(v_catlit, '')) = '' then
    o_error := 'Не указана литера категории!';
    return;
  elsif v_tpl ~ '\[ТипОбъектаКН(\(\d*\))?\]'
        and trim(coalesce((select t.NCode from Appart p join SpPomType t on t.ID = p.SpPomType_ID
                            where p.ID = v_obj_id), '')) = '' then
    o_error := 'Не указан код нумерации типа объекта!';
    return;
  end if;

  if v_tpl ~ '\[(НКБалансодержателя|РНБалансодержателя|ИНОБалансодержателя)(\(\d*\))?\]' then
    v_suffix := case when v_island then '/землепользовател' end;
    for v_num in select unnest(case when v_island then array[4, 1] else array[1] end) loop
      select w.SpOwner_ID into v_holder from Owners w
       where w.Key_ID = v_obj_id and w.SpOwnerType_ID = v_num and coalesce(w.IsDel, 'N') <> 'Y'
         and GetTekDate() between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01')
       order by w.BegDat desc nulls last, w.ID desc limit 1;
      exit when v_holder is not null;
    end loop;
    if v_holder is null then
      o_error := 'Не определен балансодержатель' || coalesce(v_suffix || 'ь', '') || '!';
      return;
    end if;
    select u.NKar into v_holdernkar from UrFiz u where u.ID = v_holder;
    if v_tpl ~ '\[НКБалансодержателя(\(\d*\))?\]' and trim(coalesce(v_holdernkar, '')) = '' then
      o_error := 'Не указан номер карточки балансодержателя' || coalesce(v_suffix || 'я', '') || '!';
      return;
    end if;
    select n.NReestr into v_holdernreestr from NReestr n
     where n.Key_ID = v_holder
       and GetTekDate() between coalesce(n.BegDat, timestamp '1900-01-01') and coalesce(n.EndDat, timestamp '2079-01-01')
     order by n.BegDat desc nulls last, n.ID desc limit 1;
    if v_tpl ~ '\[РНБалансодержателя(\(\d*\))?\]' and trim(coalesce(v_holdernreestr, '')) = '' then
      o_error := 'Не указан реестровый номер балансодержателя' || coalesce(v_suffix || 'я', '') || '!';
      return;
    end if;
    if v_tpl ~ '\[ИНОБалансодержателя(\(\d*\))?\]' then
      -- one update, so that two sessions never take the same value
      if v_in838 then
        update UrFiz set BalDIObjINCounter = BalDIObjINCounter + 1 where ID = v_holder returning BalDIObjINCounter
          into v_balcounter;
      else
        update UrFiz set BalObjINCounter = BalObjINCounter + 1 where ID = v_holder returning BalObjINCounter
          into v_balcounter;
      end if;
      if v_balcounter is null then
        o_error := 'У балансодержателя' || coalesce(v_suffix || 'я', '')
                 || ' не указано начальное значение счетчика идентификационных номеров объектов на балансе!';
        return;
      end if;
    end if;
  end if;

  if (v_hasn or v_hasnstar) and v_kept is null then
    -- one drawing of a family at a time: two sessions never take the same freed number
    perform 1 from SpReestrCategoryNum where ID = o_counter for update;
    perform ClearReestrCategoryNumHoles();
    select h.SimpleNumber into v_num from ReestrCategoryNumHole h
     where h.SpReestrCategoryNum_ID = o_counter
       and not exists (select 1 from ObjectLock l
                        where l.Object = core.ReestrNumLockName(o_counter, h.SimpleNumber))
     order by h.SimpleNumber limit 1;
    if v_num is null then
      update SpReestrCategoryNum set NCounter = coalesce(NCounter, 0) + 1 where ID = o_counter
        returning NCounter into v_num;
      if coalesce(v_num, 0) <= 0 then
        o_error := 'Порядковый номер не определен!';
        return;
      end if;
      insert into ReestrCategoryNumHole (ID, SpReestrCategoryNum_ID, SimpleNumber, User_ID, AddDat)
      values (gen.GetGenValue('ReestrCategoryNumHole'), o_counter, v_num, v_user_id, now());
    end if;
    insert into ObjectLock (ID, Object, Session_ID, User_ID, AddDat)
    values (gen.GetGenValue('ObjectLock'), core.ReestrNumLockName(o_counter, v_num), GetSessionID(),
            v_user_id, now());
    o_simple := v_num;
  elsif v_kept is not null then
    o_simple := v_kept;
  end if;
  if o_isbalance then
    o_counter := v_holder;
    o_simple := v_balcounter;
  end if;
  if v_kept is null and o_simple is not null
     and (case when o_isbalance
              then exists (select 1 from NReestr n
                            where n.UrFiz_ID = v_holder and n.SimpleNumber = o_simple
                              and coalesce((select x.SpReestr_ID in (8, 38) from core.NumberedCard(n.Key_ID) x), false)
                                  = v_in838)
              -- plain conditions, so that the family's index finds the number
              else exists (select 1 from NReestr n where n.SpReestrCategoryNum_ID = o_counter and n.SimpleNumber = o_simple)
         end) then
    o_error := 'Порядковый номер (' || o_simple || ') уже используется!';
    -- the ordinal is no one's to keep
    if not o_isbalance then
      delete from ObjectLock where Object = core.ReestrNumLockName(o_counter, o_simple) and Session_ID = GetSessionID();
    end if;
    return;
  end if;

  o_number := core.FillNumberTemplate(v_tpl,
    array['Н', 'Н*', '#', 'Год', 'РЛит', 'РКН', 'КЛит', 'ИДГорода', 'КодГорода', 'ТипОбъектаКН', 'НКБалансодержателя',
          'РНБалансодержателя', 'ИНОБалансодержателя'],
    array[o_simple::varchar, o_simple::varchar, case when v_istemporary = 1 then 'В' else 'П' end,
          extract(year from GetTekDate())::varchar, r.Litera, r.NCode, v_catlit, a.SpGorod_ID::varchar,
          case when v_citycode ~ '^[0-9]+$' then v_citycode::numeric::varchar else v_citycode end,
          (select t.NCode from Appart p join SpPomType t on t.ID = p.SpPomType_ID where p.ID = v_obj_id),
          v_holdernkar, v_holdernreestr, v_balcounter::varchar],
    array['pad', 'pad', '', 'pad', '', '', '', 'pad', 'pad', 'pad', '', '', 'pad']);
end
$$;

-- Parameters spelt as the server method names them (unquoted, they fold to lower case).
create function public.GetReestrCategoryNumber(V_Obj_ID integer, V_IsTemporary integer, V_User_ID integer,
                                               inout V_ResultNumber varchar, inout V_ResultSimpleNumber integer,
                                               inout V_SpReestrCategory_ID integer,
                                               inout V_SpReestrCategoryNum_ID integer, inout V_ResultCode integer,
                                               inout V_ErrorStr varchar)
  language plpgsql
as $$
declare
  d record;
begin
  select * into d from core.DrawReestrNumber(V_Obj_ID, V_IsTemporary, V_User_ID);
  V_ResultNumber := d.o_number;
  V_ResultSimpleNumber := d.o_simple;
  V_SpReestrCategory_ID := d.o_category;
  V_SpReestrCategoryNum_ID := d.o_counter;
  V_ErrorStr := coalesce(d.o_error, '');
  V_ResultCode := case when d.o_error is null then 0 else -1 end;
end
$$;

-- Mass operation: a new register number of an object, closing the current one when allowed.
create function public.massopergetreestrnumber(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_objectid integer,
    v_spreestr_id integer, v_istemporary integer, v_dreestr timestamp, v_begdat timestamp,
    v_allowclosecurnum varchar,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  d record;
  v_docs_id integer;
  v_id integer;
  v_nkar varchar;
  v_table varchar;
begin
  v_spoperstatus_id := 2;
  v_resstr := '';
  select * into o from core.MassOperObject(v_objectid);
  v_resstr := case
    when not o.Found then 'Объект с кодом "' || coalesce(v_objectid::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'NReestr')
      then 'Отсутствует право на изменение реестрового номера!'
    when v_hasdoc and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when GetConst('AutoCreateNReestr', 'N') is distinct from 'Y'
      then 'Механизм автоматического формирования реестрового номера объектов ОТКЛЮЧЕН!'
    when v_begdat is null and exists (select 1 from NReestr n where n.Key_ID = v_objectid)
      then 'Дата начала действия не указана! У объекта имеется реестровый номер. Для избежания пересечения периодов'
           || ' действия номеров, необходимо указать дату начала действия нового номера.'
    when v_dreestr is null then 'Дата номера не указана!'
    when exists (select 1 from NReestr n where n.Key_ID = v_objectid and n.BegDat >= v_begdat)
      then 'Имеется реестровый номер, дата начала действия которого больше (либо равна) указанной даты начала!'
    when exists (select 1 from NReestr n where n.Key_ID = v_objectid and n.EndDat >= v_begdat)
      then 'Имеется реестровый номер, дата окончания действия которого больше (либо равна) указанной даты начала!'
    when coalesce(v_allowclosecurnum, 'N') <> 'Y' and exists (select 1 from NReestr n where n.Key_ID = v_objectid
                                                                 and n.EndDat is null)
      then 'Имеется действующий реестровый номер!'
  end;
  if v_resstr is null then
    select * into d from core.DrawReestrNumber(v_objectid, v_istemporary, v_userid);
    if d.o_error is not null then
      v_resstr := d.o_error;
      if not d.o_isbalance and d.o_simple is not null then
        perform RemoveReestrCategoryNumLock(d.o_counter, d.o_simple, 0);
      end if;
    end if;
  end if;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_objectid, v_massoper_id, v_resstr);
    return;
  end if;

  begin
    if v_hasdoc then
      v_docs_id := gen.GetGenValue('Docs');
      perform core.MassOperInsertDoc(v_docs_id, v_objectid, v_userid, v_doc);
    end if;
    perform core.AuditChange('NReestr', n.ID, v_objectid, v_userid, array['EndDat'], array[null::varchar],
                             array[(v_begdat - interval '1 day')::varchar])
       from NReestr n where n.Key_ID = v_objectid and n.EndDat is null;
    update NReestr set EndDat = v_begdat - interval '1 day', LastAccess = now()
     where Key_ID = v_objectid and EndDat is null;
    v_id := gen.GetGenValue('NReestr');
    insert into NReestr (ID, Key_ID, Docs_ID, SimpleNumber, SpReestrCategoryNum_ID, UrFiz_ID, NReestr, DReestr, BegDat,
                         LastAccess)
    values (v_id, v_objectid, v_docs_id, d.o_simple, case when d.o_isbalance then null else d.o_counter end,
            case when d.o_isbalance then d.o_counter end, d.o_number, v_dreestr, v_begdat, now());
    perform core.AuditInsert('NReestr', v_id, v_objectid, v_userid, array['NReestr', 'DReestr', 'BegDat'],
                             array[d.o_number, v_dreestr::varchar, v_begdat::varchar]);
    if not d.o_isbalance and d.o_simple is not null then
      perform RemoveReestrCategoryNumLock(d.o_counter, d.o_simple, 1);
    end if;
  exception when others then
    v_spoperstatus_id := 2;
    v_resstr := '';
    if not d.o_isbalance and d.o_simple is not null then
      perform RemoveReestrCategoryNumLock(d.o_counter, d.o_simple, 0);
    end if;
    perform core.MassOperRefuse(v_objectid, v_massoper_id, v_resstr);
    return;
  end;

  if GetConst('CopyNReestrToNKar', 'N') = 'Y' then
    foreach v_table in array array['appart', 'land', 'urfiz'] loop
      v_nkar := core.NReestrToNKar(d.o_number, v_table = 'urfiz');
      -- the table comes from this fixed list only
      execute format('update %I set NKar = $1, LastAccess = now() where ID = $2 and trim(coalesce(NKar, '''')) = ''''',
                     v_table)
        using v_nkar, v_objectid;
    end loop;
  end if;
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена! № ' || d.o_number;
  if v_spmassoper_id is not null then
    perform spUserOper(v_objectid, v_userid, 400, GetTekDate(),
                       (select m.Name from SpMassOper m where m.ID = v_spmassoper_id), null, o.SpState_ID, null, null);
  end if;
  perform SetMassOperProtocol(v_objectid, 2, 0, v_massoper_id, v_resstr, null);
end
$$;
