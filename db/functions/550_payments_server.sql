-- The functions and procedures the server's payment members and handlers call by name: the register and
-- budget code of a contract, the code valid on a date, notes, the row write of accruals and payments,
-- manual payment documents, and the state payment system's identifiers and payee organisations.

-- The payment register of a contract (0 when it has none).
create function public.GetUNPReestr(v_arenda_id integer) returns integer
  language sql stable
as $$
  select coalesce((select SpUNPReestr_ID from AllArendaTableView where ID = v_arenda_id limit 1), 0)
$$;

-- The budget classification code of a contract (0 when it has none).
create function public.GetKBKForDog(v_arenda_id integer) returns integer
  language sql stable
as $$
  select coalesce((select SpKBK_ID from AllArendaTableView where ID = v_arenda_id limit 1), 0)
$$;

-- The live code whose history holds the text on the date, for the base (any base when none is given):
-- the first by payment state (none first), then by id; 0 for an empty text or no match.
create function public.GetKBKID_ForSpBase_id(v_kbk varchar, v_dat timestamp, v_spbase_id integer) returns integer
  language sql stable
as $$
  select case when coalesce(trim(v_kbk), '') = '' then 0 else coalesce((
    select k.ID
      from SpKBK k
     where k.ID <> 0
       and coalesce(k.IsDel, 'N') <> 'Y'
       and (v_spbase_id is null or k.SpBase_ID is null or k.SpBase_ID = v_spbase_id)
       and exists (select 1 from SpKBKHist h
                    where h.Sp_ID = k.ID
                      and trim(h.KBK) = trim(v_kbk)
                      and v_dat between coalesce(h.BegDat, timestamp '1900-01-01')
                                    and coalesce(h.EndDat, timestamp '2079-01-01'))
     order by k.SpPlatState_ID nulls first, k.ID
     limit 1), 0) end
$$;

-- The live code whose history holds the text on the date, in any base (the journal's filters).
create function public.GetKBKID(v_kbk varchar, v_dat timestamp) returns integer
  language sql stable
as $$
  select GetKBKID_ForSpBase_id(v_kbk, v_dat, null)
$$;

-- The text with the message on a line of its own; a blank message leaves it as it is.
create function public.SetTextStr(v_text varchar, v_msg varchar) returns varchar
  language sql immutable
as $$
  select case
           when coalesce(trim(v_msg), '') = '' then coalesce(v_text, '')
           when coalesce(trim(v_text), '') = '' then coalesce(v_text, '') || v_msg
           else v_text || E'\r\n' || v_msg
         end
$$;

-- A payment document entered by hand for a payer: the payer's tax number and full name from the
-- subject, the code's text from the code book.
create function public.UInsertPlatInJournal(v_reestr integer, v_subj_id integer, v_spplatdoctype_id integer,
                                            v_platnum varchar, v_dat timestamp, v_summa numeric, v_spkbk_id integer,
                                            v_prim varchar, v_user_id integer, inout v_ppjournal_id integer)
  language plpgsql
as $$
begin
  if not exists (select 1 from UrFiz where ID = v_subj_id) then
    raise exception 'Плательщик с кодом % не найден', coalesce(v_subj_id::text, 'NULL');
  end if;
  v_ppjournal_id := gen.GetGenValue('UppJournal');
  insert into UppJournal (ID, SpUNPReestr_ID, SpPlatDocType_ID, PlatNum, Dat, Summa, INN, Name, KBK, Prim, AddUser_ID,
                          AddDat, LastAccess)
  select v_ppjournal_id, v_reestr, v_spplatdoctype_id, left(v_platnum, 32), v_dat, round(v_summa, 2), left(u.INN, 12),
         left(u.FullName, 512), (select left(k.KBK, 32) from SpKBK k where k.ID = v_spkbk_id), v_prim, v_user_id, now(),
         now()
    from UrFiz u
   where u.ID = v_subj_id;
end
$$;

-- The period and year a payment settles, from its tax-period text ("КВ.02.2019": periodicity, period
-- number, year), in the period type of the scheme the main contract has on the payment date. A
-- periodicity other than that type's number of periods a year gives nothing.
create function public.GetPeriodForPlatNalPeriod(v_arenda_id integer, v_platdat timestamp, v_nalperiod varchar,
                                                 inout v_spperiod_id integer, inout v_god integer)
  language plpgsql
as $$
declare
  v_text varchar := upper(trim(coalesce(v_nalperiod, '')));
  v_count integer;
  v_num varchar;
  v_type integer;
begin
  v_spperiod_id := null;
  v_god := null;
  v_count := case left(v_text, 2) when 'МС' then 12 when 'КВ' then 4 when 'ПЛ' then 2 when 'ГД' then 1 end;
  v_num := substr(v_text, 4, 2);
  if v_count is null or v_num !~ '^[0-9]{2}$' or right(v_text, 4) !~ '^[0-9]{4}$' then
    return;
  end if;
  select t.SpPeriodType_ID into v_type
    from AllArendaTableView a
    join UNPThreme u on u.Key_ID = coalesce(nullif(a.Main_ID, 0), a.ID)
    join SpUNPThreme t on t.ID = u.SpUNPThreme_ID
   where a.ID = v_arenda_id
     and coalesce(u.BegDat, '1900-01-01') <= coalesce(v_platdat, localtimestamp)
     and coalesce(u.EndDat, '2079-01-01') >= coalesce(v_platdat, localtimestamp)
   order by u.BegDat desc nulls last, u.ID desc
   limit 1;
  if v_type is null or (select max(p.NumPeriod) from SpPeriod p where p.SpPeriodType_ID = v_type) is distinct from v_count then
    return;
  end if;
  select p.ID into v_spperiod_id
    from SpPeriod p
   where p.SpPeriodType_ID = v_type and p.NumPeriod = v_num::integer
   order by p.ID
   limit 1;
  if v_spperiod_id is not null then
    v_god := right(v_text, 4)::integer;
  end if;
end
$$;

-- A subject may be made a payer without contract unless it already has live rows without contract.
create function public.CanUNPAr(v_urfizid integer, inout v_msg varchar)
  language plpgsql
as $$
begin
  v_msg := '';
  if exists (select 1 from UNachPlat where Subj_ID = v_urfizid and Arenda_ID is null and SpUNPState_ID = 2) then
    v_msg := 'У субъекта с кодом ' || v_urfizid || ' уже есть начисления/платежи без договора';
  end if;
end
$$;

-- The write of one accrual or payment row: 1 insert, 2 update of every column given, 3 delete.
create function public.updUNachPlat(v_updatekind integer, v_id integer, v_arenda_id integer, v_subj_id integer,
                                    v_spunpreestr_id integer, v_spunpstate_id integer, v_uplatoper_id integer,
                                    v_uppjournal_id integer, v_spunptype_id integer, v_spplatdoctype_id integer,
                                    v_platnum varchar, v_dat timestamp, v_spperiod_id integer, v_god integer,
                                    v_summa numeric, v_spkbk_id integer, v_ismanual varchar, v_docs_id integer,
                                    v_user_id integer, v_changedat timestamp, v_prim varchar, v_lastaccess timestamp,
                                    v_isk_id integer, v_useprocent varchar, v_usepenja varchar,
                                    v_usepenjastartdat timestamp) returns void
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, UPlatOper_ID, UPPJournal_ID,
                           SpUNPType_ID, SpPlatDocType_ID, PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual,
                           Docs_ID, User_ID, ChangeDat, Prim, LastAccess, Isk_ID, UseProcent, UsePenja,
                           UsePenjaStartDat)
    values (v_id, v_arenda_id, v_subj_id, v_spunpreestr_id, v_spunpstate_id, v_uplatoper_id, v_uppjournal_id,
            v_spunptype_id, v_spplatdoctype_id, v_platnum, v_dat, v_spperiod_id, v_god, round(v_summa, 2), v_spkbk_id,
            v_ismanual, v_docs_id, v_user_id, now(), v_prim, now(), v_isk_id, v_useprocent, v_usepenja,
            v_usepenjastartdat);
  elsif v_updatekind = 2 then
    update UNachPlat
       set Arenda_ID = v_arenda_id, Subj_ID = v_subj_id, SpUNPReestr_ID = v_spunpreestr_id,
           SpUNPState_ID = v_spunpstate_id, UPlatOper_ID = v_uplatoper_id, UPPJournal_ID = v_uppjournal_id,
           SpUNPType_ID = v_spunptype_id, SpPlatDocType_ID = v_spplatdoctype_id, PlatNum = v_platnum, Dat = v_dat,
           SpPeriod_ID = v_spperiod_id, God = v_god, Summa = round(v_summa, 2), SpKBK_ID = v_spkbk_id,
           IsManual = v_ismanual, Docs_ID = v_docs_id, User_ID = v_user_id, ChangeDat = now(), Prim = v_prim,
           LastAccess = now(), Isk_ID = v_isk_id, UseProcent = v_useprocent, UsePenja = v_usepenja,
           UsePenjaStartDat = v_usepenjastartdat
     where ID = v_id;
    if not found then
      raise exception 'Запись начислений/платежей с кодом % не найдена', coalesce(v_id::text, 'NULL');
    end if;
  elsif v_updatekind = 3 then
    delete from UNachPlat where ID = v_id;
  else
    raise exception 'Неизвестный вид изменения %', coalesce(v_updatekind::text, 'NULL');
  end if;
end
$$;

-- The processing state of an exported identifier, in every export row of it; inserts and deletes of the
-- journal change nothing here.
create function public.updUIN(v_updatekind integer, v_id integer, v_uinspstate_id integer) returns void
  language plpgsql
as $$
begin
  if v_updatekind = 2 then
    update UIN_log l
       set UINSpState_ID = v_uinspstate_id, LastAccess = now()
      from UIN u
     where u.ID = v_id and l.UIN_GUID = u.GUID;
  end if;
end
$$;

-- One kind of code of a subject: its first current row takes the value, or a new row is made.
create function core.SetCurrentCode(v_subj_id integer, v_workname varchar, v_val varchar, v_user_id integer)
  returns void
  language plpgsql
as $$
declare
  v_kind integer;
  v_code integer;
begin
  select k.ID into v_kind from SpCode k where upper(k.WorkName) = upper(v_workname) order by k.ID limit 1;
  if v_kind is null then
    return;
  end if;
  select c.ID into v_code
    from Code c
   where c.Key_ID = v_subj_id and c.SpCode_ID = v_kind and coalesce(c.IsDel, 'N') <> 'Y'
     and current_date between coalesce(c.BegDat, timestamp '1900-01-01') and coalesce(c.EndDat, timestamp '2079-01-01')
   order by c.ID limit 1;
  if v_code is null then
    insert into Code (ID, Key_ID, SpCode_ID, Val, User_ID, ChangeDat, LastAccess)
    values (gen.GetGenValue('Code'), v_subj_id, v_kind, v_val, v_user_id, now(), now());
  else
    update Code set Val = v_val, User_ID = v_user_id, ChangeDat = now(), LastAccess = now() where ID = v_code;
  end if;
end
$$;

-- The data of a payee organisation of the state payment system, kept on its subject.
create function public.updUINSettingsOrg(v_userid integer, v_id integer, v_fullname varchar, v_inn varchar,
                                         v_kpp varchar, v_oktmo varchar, v_ogrn varchar, v_codeuchasgisgmp varchar,
                                         v_lsvufk varchar, v_telnum varchar) returns void
  language plpgsql
as $$
declare
  v_tel integer;
begin
  update UrFiz set FullName = v_fullname, INN = v_inn, LastAccess = now() where ID = v_id;
  if not found then
    raise exception 'Организация с кодом % не найдена', coalesce(v_id::text, 'NULL');
  end if;
  perform core.SetCurrentCode(v_id, 'KPP', v_kpp, v_userid);
  perform core.SetCurrentCode(v_id, 'OKTMO', v_oktmo, v_userid);
  perform core.SetCurrentCode(v_id, 'OGRN', v_ogrn, v_userid);
  perform core.SetCurrentCode(v_id, 'CodeUchasGISGMP', v_codeuchasgisgmp, v_userid);
  perform core.SetCurrentCode(v_id, 'GISGMP_LSvUFK', v_lsvufk, v_userid);
  select t.ID into v_tel
    from Tel t
   where t.Key_ID = v_id and coalesce(t.IsDel, 'N') <> 'Y'
     and current_date between coalesce(t.BegDat, timestamp '1900-01-01') and coalesce(t.EndDat, timestamp '2079-01-01')
   order by t.ID limit 1;
  if v_tel is null then
    insert into Tel (ID, Key_ID, TelNum, User_ID, ChangeDat, LastAccess)
    values (gen.GetGenValue('Tel'), v_id, left(v_telnum, 128), v_userid, now(), now());
  else
    update Tel set TelNum = left(v_telnum, 128), User_ID = v_userid, ChangeDat = now(), LastAccess = now()
     where ID = v_tel;
  end if;
end
$$;

-- Whether the budget-accounting block lets a payment register work: 1 when the register keeps no
-- budget accounting, or keeps it and at least one live budget code says from when it is kept;
-- otherwise 0 with the reason (an unknown register as an error, a block not set up as a warning).
create function public.CheckBuhEnabled(v_unpreestr integer, inout v_res integer, inout v_warnstr varchar,
  inout v_errstr varchar)
  language plpgsql
as $$
declare
  enabled char(1);
begin
  v_res := 0;
  v_warnstr := '';
  v_errstr := '';
  select coalesce(r.BuhEnabled, 'N') into enabled from SpUNPReestr r where r.ID = v_unpreestr;
  if not found then
    v_errstr := 'Журнал начислений и платежей с кодом ' || coalesce(v_unpreestr::text, 'NULL') || ' не найден!';
    return;
  end if;
  if enabled <> 'Y' then
    v_res := 1;
    return;
  end if;
  if not exists (select 1 from SpKBK k where k.BuhStartDat is not null and coalesce(k.IsDel, 'N') <> 'Y') then
    v_warnstr := 'Для журнала включен бюджетный учет, но ни для одного КБК не задана дата включения бюджетного учета.'
      || E'\r\n' || 'Обратитесь к администратору.';
    return;
  end if;
  v_res := 1;
end
$$;
