-- Accrual identifiers of the state payment system, kept in step with the accruals by statement
-- triggers on UNachPlat while the identifiers' switch is on: a qualifying accrual gets an identifier
-- and a queued export record; a change either re-queues the record (status 2, to be sent again) or
-- annuls the identifier (a status-3 copy) and makes a new one; a deleted accrual annuls a sent
-- identifier, removes an unsent one and is archived when its identifier was sent.

-- The check digit of the values: weights 1..10 repeating, modulo 11; a 10 is tried again with the
-- weights shifted by two, and a second 10 gives 0.
create function core.UINCheckDigit(v_vals integer[]) returns integer
  language plpgsql immutable
as $$
declare
  s integer := 0;
  i integer;
begin
  for i in 1 .. coalesce(array_length(v_vals, 1), 0) loop
    s := s + v_vals[i] * (((i - 1) % 10) + 1);
  end loop;
  if s % 11 < 10 then
    return s % 11;
  end if;
  s := 0;
  for i in 1 .. coalesce(array_length(v_vals, 1), 0) loop
    s := s + v_vals[i] * (((i + 1) % 10) + 1);
  end loop;
  return case when s % 11 < 10 then s % 11 else 0 end;
end
$$;

-- A number in base 36 (0-9, then A-Z), zero-padded on the left to the length.
create function public.UINBase36(v_n bigint, v_len integer) returns text
  language plpgsql immutable
as $$
declare
  d constant text := '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ';
  r text := '';
  n bigint := v_n;
begin
  if n is null or n < 0 then
    return null;
  end if;
  loop
    r := substr(d, (n % 36)::integer + 1, 1) || r;
    n := n / 36;
    exit when n = 0;
  end loop;
  return lpad(r, v_len, '0');
end
$$;

-- The participant code of the payee of an accrual on its date: the contract's recipient, else the
-- payee of the budget code; without one, the constant's first six characters or six zeros.
create function core.UINParticipantCode(v_arenda_id integer, v_spkbk_id integer, v_dat timestamp) returns text
  language sql stable
as $$
  select coalesce(
    (select nullif(btrim(c.Val), '')
       from Code c join SpCode k on k.ID = c.SpCode_ID and upper(k.WorkName) = 'CODEUCHASGISGMP'
      where c.Key_ID = coalesce(
              (select p.Poluch_ID from ArPoluch p
                where p.Key_ID = v_arenda_id and coalesce(p.IsDel, 'N') <> 'Y'
                  and coalesce(v_dat, current_date) between coalesce(p.BegDat, timestamp '1900-01-01')
                                                          and coalesce(p.EndDat, timestamp '2079-01-01')
                order by p.ID limit 1),
              (select b.GISGMP_Subj_ID from SpKBK b where b.ID = v_spkbk_id))
        and coalesce(c.IsDel, 'N') <> 'Y'
        and coalesce(v_dat, current_date) between coalesce(c.BegDat, timestamp '1900-01-01')
                                                and coalesce(c.EndDat, timestamp '2079-01-01')
      order by c.ID limit 1),
    nullif(left(btrim(coalesce(GetConst('CodeUchasGISGMP', ''), '')), 6), ''),
    '000000')
$$;

-- The identifier text of an identifier row of an accrual, by the exchange version; null for another
-- version (or a participant code that is no hexadecimal number).
create function public.GetUINText(v_uin_id integer, v_arenda_id integer, v_spkbk_id integer, v_dat timestamp)
  returns text
  language plpgsql stable
as $$
declare
  v_version text := btrim(coalesce(GetConst('GISGMP_Version', ''), ''));
  v_code text;
  v_body text;
  v_vals integer[];
begin
  if v_uin_id is null then
    return null;
  end if;
  if v_version = '16' then
    v_code := core.UINParticipantCode(v_arenda_id, v_spkbk_id, v_dat);
    if v_code !~ '^[0-9A-Fa-f]{1,8}$' then
      return null;
    end if;
    v_body := lpad((('x' || lpad(v_code, 8, '0'))::bit(32)::bigint)::text, 8, '0') || lpad(v_uin_id::text, 16, '0');
    select array_agg(substr(v_body, i, 1)::integer order by i) into v_vals from generate_series(1, length(v_body)) i;
    return v_body || core.UINCheckDigit(v_vals)::text;
  elsif v_version = '15' then
    if coalesce((select b.GANForUIN from SpKBK b where b.ID = v_spkbk_id), 'N') = 'Y' then
      v_body := rpad(left(btrim(coalesce(GetConst('CodeGlavBuhAdmDohod', ''), '')), 3), 3, '0') || UINBase36(v_uin_id, 16);
    else
      v_body := 'Ъ' || rpad(left(btrim(coalesce(GetConst('CodeUchasGISGMP', ''), '')), 6), 6, '0') || UINBase36(v_uin_id, 12);
    end if;
    select array_agg(coalesce((select c.ves from UIN_code c where c.Char = substr(v_body, i, 1) limit 1), 0) % 10 order by i)
      into v_vals from generate_series(1, length(v_body)) i;
    return v_body || core.UINCheckDigit(v_vals)::text;
  end if;
  return null;
end
$$;

create function core.UINOn() returns boolean
  language sql stable
as $$
  select coalesce((select t.UNachPlat_UIN from Triggers t order by t.ID desc limit 1), 0) <> 0
$$;

-- Whether an accrual row gets an identifier.
create function core.UINQualifies(n UNachPlat) returns boolean
  language sql stable
as $$
  select n.SpUNPState_ID = 2 and coalesce(n.Arenda_ID, 0) >= 0
     and coalesce((select t.SpMainNPType_ID from SpUNPType t where t.ID = n.SpUNPType_ID), 0) in (1, 5)
     and n.Dat >= coalesce(to_date(nullif(btrim(GetConst('GISGMP_StartDat', '')), ''), 'YYYYMMDD'), date '1900-01-01')
     and coalesce(n.Summa, 0) > 0
     and coalesce((select r.UINEnabled from SpUNPReestr r where r.ID = n.SpUNPReestr_ID), 'Y') = 'Y'
     and (coalesce(n.Arenda_ID, 0) = 0
          or coalesce((select b.UINEnabled from AllArendaTableView a join SpBase b on b.ID = a.SpBase_ID
                        where a.ID = n.Arenda_ID limit 1), 'Y') = 'Y')
$$;

-- An identifier counts as sent when its export record was exported or waits to be sent again.
create function core.UINSent(v_guid uuid) returns boolean
  language sql stable
as $$
  select exists (select 1 from UIN_log l where l.UIN_GUID = v_guid
                  and (l.ExportDat is not null or l.NeedReSend = 'Y'))
$$;

create function core.UINVersionDialog() returns smallint
  language sql stable
as $$
  select coalesce(nullif(btrim(GetConst('GISGMP_Version_Dialog', '')), '')::smallint, 0::smallint)
$$;

create function core.UINState() returns integer
  language sql stable
as $$
  select coalesce(nullif(btrim(GetConst('UINSPState_id', '')), '')::integer, 1)
$$;

-- New identifiers with their queued export records for the qualifying accruals; AWithText false
-- leaves the text empty (a re-created identifier of version '16').
create function core.UINCreate(v_rows UNachPlat[], v_withtext boolean) returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.uin_new') is null then
    create temp table uin_new (ID integer, Key_ID integer) on commit drop;
  end if;
  truncate uin_new;
  with n as (select (x).* from unnest(v_rows) x where core.UINQualifies(x)),
  ins as (
    insert into UIN (ID, Key_ID, GUID, Subj_ID, Arenda_ID, GOD, SpPeriod_ID, ForNach_ID, LastAccess, Version_Dialog)
    select gen.GetGenValue('UIN'), n.ID, gen_random_uuid(), n.Subj_ID, n.Arenda_ID, n.God, n.SpPeriod_ID,
           (select t.ForNach_ID from SpUNPType t where t.ID = n.SpUNPType_ID), now(), core.UINVersionDialog()
      from n
    returning UIN.ID, UIN.Key_ID)
  insert into uin_new select ins.ID, ins.Key_ID from ins;
  if v_withtext then
    update UIN u set UIN = GetUINText(u.ID, a.Arenda_ID, a.SpKBK_ID, a.Dat)
      from uin_new w join UNachPlat a on a.ID = w.Key_ID
     where u.ID = w.ID;
  end if;
  insert into UIN_log (ID, UIN_GUID, ExportSum, UINSpStatus_ID, UINSpState_ID, User_ID, LastAccess)
  select gen.GetGenValue('UIN_log'), u.GUID, a.Summa, 1, core.UINState(), a.User_ID, now()
    from uin_new w join UIN u on u.ID = w.ID join UNachPlat a on a.ID = w.Key_ID;
end
$$;

-- Unsent identifiers of the accruals go with their records; sent live ones are annulled by a
-- status-3 copy with the same text.
create function core.UINWithdraw(v_keys integer[]) returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.uin_gone') is null then
    create temp table uin_gone (ID integer, GUID uuid) on commit drop;
  end if;
  truncate uin_gone;
  insert into uin_gone select u.ID, u.GUID from UIN u where u.Key_ID = any (v_keys) and not core.UINSent(u.GUID);
  update UIN u set Storned_By_UIN_ID = null where u.Storned_By_UIN_ID in (select g.ID from uin_gone g);
  delete from UIN_log l where l.UIN_GUID in (select g.GUID from uin_gone g);
  delete from UIN u where u.ID in (select g.ID from uin_gone g);

  if to_regclass('pg_temp.uin_annul') is null then
    create temp table uin_annul (Old_ID integer, New_ID integer, GUID uuid) on commit drop;
  end if;
  truncate uin_annul;
  insert into uin_annul (Old_ID, GUID)
  select u.ID, gen_random_uuid() from UIN u
   where u.Key_ID = any (v_keys) and u.Storned_By_UIN_ID is null and core.UINSent(u.GUID)
     and not exists (select 1 from UIN_log l where l.UIN_GUID = u.GUID and l.UINSpStatus_ID = 3);
  with c as (
    insert into UIN (ID, Key_ID, GUID, Subj_ID, Arenda_ID, GOD, SpPeriod_ID, ForNach_ID, UIN, LastAccess, Version_Dialog)
    select gen.GetGenValue('UIN'), u.Key_ID, a.GUID, u.Subj_ID, u.Arenda_ID, u.GOD, u.SpPeriod_ID, u.ForNach_ID, u.UIN, now(), core.UINVersionDialog()
      from uin_annul a join UIN u on u.ID = a.Old_ID
    returning UIN.ID, UIN.GUID)
  update uin_annul a set New_ID = c.ID from c where c.GUID = a.GUID;
  insert into UIN_log (ID, UIN_GUID, ExportSum, UINSpStatus_ID, UINSpState_ID, User_ID, LastAccess)
  select gen.GetGenValue('UIN_log'), a.GUID,
         (select l.ExportSum from UIN_log l where l.UIN_GUID = u.GUID order by l.ID desc limit 1), 3, core.UINState(),
         (select n.User_ID from UNachPlat n where n.ID = u.Key_ID), now()
    from uin_annul a join UIN u on u.ID = a.Old_ID;
  update UIN u set Storned_By_UIN_ID = a.New_ID from uin_annul a where u.ID = a.Old_ID;
end
$$;

-- The identifier steps after an insert statement.
create function public.UNachPlat_Ins_UIN(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
begin
  if v_run and to_regclass('pg_temp.uin_ins_rows') is not null then
    perform core.UINCreate(array(select row(r.*)::UNachPlat from uin_ins_rows r), true);
  end if;
end
$$;

-- The identifier steps after an update statement over the changed rows (old and new values).
create function public.UNachPlat_Upd_UIN(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
declare
  v_replace integer[];
  v_update integer[];
begin
  if not v_run or to_regclass('pg_temp.uin_upd_new') is null then
    return;
  end if;
  select array_agg(n.ID) into v_replace
    from uin_upd_new n join uin_upd_old o on o.ID = n.ID
   where (coalesce((select t.SpMainNPType_ID from SpUNPType t where t.ID = o.SpUNPType_ID), 0) in (1, 5))
           <> (coalesce((select t.SpMainNPType_ID from SpUNPType t where t.ID = n.SpUNPType_ID), 0) in (1, 5))
      or coalesce((select b.GANForUIN from SpKBK b where b.ID = o.SpKBK_ID), 'N')
           <> coalesce((select b.GANForUIN from SpKBK b where b.ID = n.SpKBK_ID), 'N')
      or coalesce((select b.GISGMP_Subj_ID from SpKBK b where b.ID = o.SpKBK_ID), 0)
           <> coalesce((select b.GISGMP_Subj_ID from SpKBK b where b.ID = n.SpKBK_ID), 0)
      or coalesce(o.Arenda_ID, 0) <> coalesce(n.Arenda_ID, 0)
      or (o.SpUNPState_ID is not distinct from 2) <> (n.SpUNPState_ID is not distinct from 2)
      or coalesce((select r.UINEnabled from SpUNPReestr r where r.ID = o.SpUNPReestr_ID), 'Y')
           <> coalesce((select r.UINEnabled from SpUNPReestr r where r.ID = n.SpUNPReestr_ID), 'Y')
      or (coalesce(o.Summa, 0) > 0) <> (coalesce(n.Summa, 0) > 0);
  select array_agg(n.ID) into v_update
    from uin_upd_new n join uin_upd_old o on o.ID = n.ID
   where not (n.ID = any (coalesce(v_replace, '{}')))
     and (coalesce(o.Summa, 0) <> coalesce(n.Summa, 0) or coalesce(o.Subj_ID, 0) <> coalesce(n.Subj_ID, 0)
          or coalesce(o.God, 0) <> coalesce(n.God, 0) or coalesce(o.SpPeriod_ID, 0) <> coalesce(n.SpPeriod_ID, 0)
          or coalesce(o.SpUNPType_ID, 0) <> coalesce(n.SpUNPType_ID, 0) or o.Dat is distinct from n.Dat);

  if v_replace is not null then
    perform core.UINWithdraw(v_replace);
    -- a re-created identifier is given its text under either version
    perform core.UINCreate(array(select row(n.*)::UNachPlat from uin_upd_new n where n.ID = any (v_replace)), true);
    -- a new identifier and an annulment of the same accrual, neither sent and alike, cancel out
    if to_regclass('pg_temp.uin_pair') is null then
      create temp table uin_pair (A integer, B integer) on commit drop;
    end if;
    truncate uin_pair;
    insert into uin_pair
    select a.ID, b.ID
      from UIN a join UIN_log la on la.UIN_GUID = a.GUID and la.UINSpStatus_ID = 1
      join UIN b on b.Key_ID = a.Key_ID and b.ID <> a.ID
      join UIN_log lb on lb.UIN_GUID = b.GUID and lb.UINSpStatus_ID = 3
     where a.Key_ID = any (v_replace) and la.ExportDat is null and lb.ExportDat is null
       and coalesce(la.NeedReSend, '') <> 'Y' and coalesce(lb.NeedReSend, '') <> 'Y'
       and la.ExportSum is not distinct from lb.ExportSum and la.UINSpState_ID = lb.UINSpState_ID
       and a.Subj_ID is not distinct from b.Subj_ID and a.Arenda_ID is not distinct from b.Arenda_ID
       and a.GOD is not distinct from b.GOD and a.SpPeriod_ID is not distinct from b.SpPeriod_ID
       and a.ForNach_ID is not distinct from b.ForNach_ID;
    update UIN u set Storned_By_UIN_ID = null
     where u.Storned_By_UIN_ID in (select p.A from uin_pair p union select p.B from uin_pair p);
    delete from UIN_log l where l.UIN_GUID in (select u.GUID from UIN u where u.ID in (select p.A from uin_pair p union select p.B from uin_pair p));
    delete from UIN u where u.ID in (select p.A from uin_pair p union select p.B from uin_pair p);
  end if;

  if v_update is not null then
    update UIN_log l
       set UINSpStatus_ID = case when l.ExportDat is not null or l.NeedReSend = 'Y' then 2 else 1 end,
           UINSpState_ID = core.UINState(), ExportSum = n.Summa,
           NeedReSend = case when l.ExportDat is not null or l.NeedReSend = 'Y' then 'Y' end,
           ExportDat = null, LastAccess = now()
      from UIN u join uin_upd_new n on n.ID = u.Key_ID
     where l.UIN_GUID = u.GUID and n.ID = any (v_update) and u.Storned_By_UIN_ID is null
       and coalesce(l.UINSpStatus_ID, 0) <> 3;
    update UIN u
       set Subj_ID = n.Subj_ID, Arenda_ID = n.Arenda_ID, GOD = n.God, SpPeriod_ID = n.SpPeriod_ID,
           ForNach_ID = (select t.ForNach_ID from SpUNPType t where t.ID = n.SpUNPType_ID), LastAccess = now()
      from uin_upd_new n
     where n.ID = u.Key_ID and n.ID = any (v_update) and u.Storned_By_UIN_ID is null
       and not exists (select 1 from UIN_log l where l.UIN_GUID = u.GUID and l.UINSpStatus_ID = 3);
  end if;
end
$$;

-- The identifier steps after a delete statement: the archive of sent ones, then withdrawal.
create function core.UNachPlat_Del_UIN() returns void
  language plpgsql
as $$
declare
  v_keys integer[];
  v_arch integer[];
begin
  select array_agg(d.ID) into v_keys from uin_del_rows d;
  if v_keys is null then
    return;
  end if;
  -- a row whose postings lie in a closed period comes back as an archive row of its own table
  select array_agg(r.ID) into v_arch from uin_del_rows r
   where exists (select 1 from UIN u where u.Key_ID = r.ID and core.UINSent(u.GUID))
     and not exists (select 1 from buhTrans b
                      where b.Key_ID = r.ID and b.Dat::date <= (select max(k.Dat)::date from BuhBlock k
                                                                 where k.SpKBK_ID = b.SpKBK_ID));
  if v_arch is not null then
    delete from UIN_UNachPlat_Del x where x.ID = any (v_arch);
    insert into UIN_UNachPlat_Del select r.*, now(), null from uin_del_rows r where r.ID = any (v_arch);
    update UIN_UNachPlat_Del x
       set Prim = coalesce(x.Prim, '') || '(запись перенесена в UIN_UNachPlat_Del ' || to_char(current_date, 'DD.MM.YYYY') || ')'
     where x.ID = any (v_arch);
  end if;
  perform core.UINWithdraw(v_keys);
end
$$;

-- The statement triggers: the statement's rows (not the working rows of a calculation, inserted
-- ones only live) handed to the identifier steps and to the automatic matching through tables
-- private to the connection.
create function core.trig_unachplat_uin_ins() returns trigger
  language plpgsql
as $$
declare
  v_text text := '';
  v_uin boolean;
  v_kv boolean;
begin
  if core.SkipBookkeeping() then
    return null;
  end if;
  v_uin := core.UINOn();
  v_kv := core.UINAutoKvitirOn();
  if v_uin then
    if to_regclass('pg_temp.uin_ins_rows') is null then
      create temp table uin_ins_rows (like UNachPlat) on commit drop;
    end if;
    truncate uin_ins_rows;
    insert into uin_ins_rows select n.* from un_uin_new n where coalesce(n.Arenda_ID, 0) >= 0 and n.SpUNPState_ID = 2;
    v_text := UNachPlat_Ins_UIN(true, v_text);
    truncate uin_ins_rows;
  end if;
  if v_kv then
    if to_regclass('pg_temp.kv_new') is null then
      create temp table kv_new (like UNachPlat) on commit drop;
    end if;
    truncate kv_new;
    insert into kv_new select n.* from un_uin_new n;
    v_text := UNachPlat_UINAutoKvitir(true, 1, v_text);
    truncate kv_new;
  end if;
  return null;
end
$$;

create function core.trig_unachplat_uin_upd() returns trigger
  language plpgsql
as $$
declare
  v_text text := '';
  v_uin boolean;
  v_kv boolean;
begin
  if core.SkipBookkeeping() then
    return null;
  end if;
  v_uin := core.UINOn();
  v_kv := core.UINAutoKvitirOn();
  if not (v_uin or v_kv) then
    return null;
  end if;
  if to_regclass('pg_temp.uin_upd_new') is null then
    create temp table uin_upd_new (like UNachPlat) on commit drop;
  end if;
  if to_regclass('pg_temp.uin_upd_old') is null then
    create temp table uin_upd_old (like UNachPlat) on commit drop;
  end if;
  truncate uin_upd_new;
  truncate uin_upd_old;
  insert into uin_upd_new
  select n.* from un_uin_new n join un_uin_old o on o.ID = n.ID
   where coalesce(n.Arenda_ID, 0) >= 0 and core.UNachPlatChanged(o::UNachPlat, n::UNachPlat);
  insert into uin_upd_old select o.* from un_uin_old o where o.ID in (select n.ID from uin_upd_new n);
  if v_uin then
    v_text := UNachPlat_Upd_UIN(true, v_text);
  end if;
  if v_kv then
    if to_regclass('pg_temp.kv_new') is null then
      create temp table kv_new (like UNachPlat) on commit drop;
    end if;
    if to_regclass('pg_temp.kv_old') is null then
      create temp table kv_old (like UNachPlat) on commit drop;
    end if;
    truncate kv_new;
    truncate kv_old;
    insert into kv_new select * from uin_upd_new;
    insert into kv_old select * from uin_upd_old;
    v_text := UNachPlat_UINAutoKvitir(true, 2, v_text);
    truncate kv_new;
    truncate kv_old;
  end if;
  truncate uin_upd_new;
  truncate uin_upd_old;
  return null;
end
$$;

create function core.trig_unachplat_uin_del() returns trigger
  language plpgsql
as $$
declare
  v_text text := '';
  v_kv boolean;
begin
  if core.SkipBookkeeping() then
    return null;
  end if;
  v_kv := core.UINAutoKvitirOn();
  if core.UINOn() then
    if to_regclass('pg_temp.uin_del_rows') is null then
      create temp table uin_del_rows (like UNachPlat) on commit drop;
    end if;
    truncate uin_del_rows;
    insert into uin_del_rows select o.* from un_uin_old o where coalesce(o.Arenda_ID, 0) >= 0;
    perform core.UNachPlat_Del_UIN();
    truncate uin_del_rows;
  end if;
  if v_kv then
    if to_regclass('pg_temp.kv_old') is null then
      create temp table kv_old (like UNachPlat) on commit drop;
    end if;
    truncate kv_old;
    insert into kv_old select o.* from un_uin_old o where coalesce(o.Arenda_ID, 0) >= 0;
    v_text := UNachPlat_UINAutoKvitir(true, 3, v_text);
    truncate kv_old;
  end if;
  return null;
end
$$;

-- An annulled identifier outlives its accrual (the accrual then lives on in the archive).
do $$
declare
  c text;
begin
  for c in select conname from pg_constraint where conrelid = 'uin'::regclass and contype = 'f'
                                                and confrelid = 'unachplat'::regclass loop
    execute format('alter table UIN drop constraint %I', c);
  end loop;
end
$$;

create trigger trig_unachplat_uin_ins after insert on UNachPlat referencing new table as un_uin_new
  for each statement execute function core.trig_unachplat_uin_ins();
create trigger trig_unachplat_uin_upd after update on UNachPlat referencing old table as un_uin_old new table as un_uin_new
  for each statement execute function core.trig_unachplat_uin_upd();
create trigger trig_unachplat_uin_del after delete on UNachPlat referencing old table as un_uin_old
  for each statement execute function core.trig_unachplat_uin_del();
