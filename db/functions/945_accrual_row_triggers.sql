-- The database's bookkeeping of accrual and payment rows, whatever program writes them: each row trigger
-- hands its row to a table private to the connection, and a statement trigger works the statement's
-- rows once: the accrual date of periodic accruals, and the archive of deleted rows whose postings lie
-- in a closed accounting period. A row with a negative contract key is a working row of a calculation
-- and is left alone. The bookkeeping's own writes set the transaction's setting app.skip_bookkeeping,
-- which every trigger here honours (the application's role needs no privilege for it).

-- The date of the year, month and day; an empty year is 1900, an empty month January, a day beyond the
-- month its last day; an empty day gives no date.
create function public.GetDateForElements(v_year integer, v_month integer, v_day integer) returns date
  language sql immutable
as $$
  select case when v_day is null then null
              else (make_date(coalesce(v_year, 1900), coalesce(v_month, 1), 1)
                    + (least(v_day, extract(day from make_date(coalesce(v_year, 1900), coalesce(v_month, 1), 1)
                                                   + interval '1 month' - interval '1 day')::integer) - 1))::date end
$$;

create function core.SkipBookkeeping() returns boolean
  language sql stable
as $$
  select coalesce(current_setting('app.skip_bookkeeping', true), '') = 'on'
$$;

-- The accrual date of a row: for a rent accrual (main kind 1) of a register that keeps accrual dates, the
-- day DatNachDay of the first month of its period in its year; null for other rows, without the
-- constant, or while the row has no year or its period no first month.
create function core.AccrualDatNach(v_reestr integer, v_type integer, v_god integer, v_period integer) returns timestamp
  language plpgsql stable
as $$
declare
  v_daytext text := trim(coalesce(GetConst('DatNachDay', ''), ''));
  v_day integer;
  v_begmes integer;
begin
  if v_god is null or v_period is null or v_daytext !~ '^[0-9]{1,2}$' then
    return null;
  end if;
  v_day := v_daytext::integer;
  if v_day < 1 or v_day > 31
     or v_reestr not in (200, 201, 205, 206, 207, 208, 209, 210, 212, 229, 233, 234, 235, 237, 238, 243, 244, 246)
     or coalesce((select t.SpMainNPType_ID from SpUNPType t where t.ID = v_type), 0) <> 1 then
    return null;
  end if;
  select p.BegMes into v_begmes from SpPeriod p where p.ID = v_period;
  if v_begmes is null then
    return null;
  end if;
  return GetDateForElements(v_god, v_begmes, v_day)::timestamp;
end
$$;

-- The row stage: inserted rows in state 2, changed rows (new and old values), deleted rows.
create function core.trig_unachplat_ins_func1() returns trigger
  language plpgsql
as $$
begin
  if core.SkipBookkeeping() or coalesce(new.Arenda_ID, 0) < 0 or new.SpUNPState_ID is distinct from 2 then
    return null;
  end if;
  if to_regclass('pg_temp.inserted_unachplat') is null then
    create temp table INSERTED_UnachPlat (like UNachPlat) on commit drop;
  end if;
  -- the row's accrual date goes in with it: a search of the table by ID for every row made a statement quadratic
  new.DatNach := core.AccrualDatNach(new.SpUNPReestr_ID, new.SpUNPType_ID, new.God, new.SpPeriod_ID);
  insert into INSERTED_UnachPlat select new.*;
  return null;
end
$$;

create function core.UNachPlatChanged(o UNachPlat, n UNachPlat) returns boolean
  language sql immutable
as $$
  select coalesce(o.Arenda_ID, 0) <> coalesce(n.Arenda_ID, 0) or coalesce(o.Subj_ID, 0) <> coalesce(n.Subj_ID, 0)
      or coalesce(o.SpUNPReestr_ID, 0) <> coalesce(n.SpUNPReestr_ID, 0)
      or coalesce(o.SpUNPState_ID, 0) <> coalesce(n.SpUNPState_ID, 0)
      or coalesce(o.SpUNPType_ID, 0) <> coalesce(n.SpUNPType_ID, 0) or o.Dat is distinct from n.Dat
      or coalesce(o.Summa, 0) <> coalesce(n.Summa, 0) or coalesce(o.SpKBK_ID, 0) <> coalesce(n.SpKBK_ID, 0)
      or coalesce(o.Docs_ID, 0) <> coalesce(n.Docs_ID, 0) or coalesce(o.UPPJournal_ID, 0) <> coalesce(n.UPPJournal_ID, 0)
      or coalesce(o.SummaDolg, 0) <> coalesce(n.SummaDolg, 0) or coalesce(o.SummaProcent, 0) <> coalesce(n.SummaProcent, 0)
      or coalesce(o.God, 0) <> coalesce(n.God, 0) or coalesce(o.SpPeriod_ID, 0) <> coalesce(n.SpPeriod_ID, 0)
$$;

create function core.trig_unachplat_upd_func1() returns trigger
  language plpgsql
as $$
begin
  if core.SkipBookkeeping() or not core.UNachPlatChanged(old, new) then
    return null;
  end if;
  if to_regclass('pg_temp.inserted_unachplat_upd') is null then
    create temp table INSERTED_UnachPlat_Upd (Session_Flag integer, like UNachPlat) on commit drop;
  end if;
  if to_regclass('pg_temp.deleted_unachplat_upd') is null then
    create temp table DELETED_UnachPlat_Upd (Session_Flag integer, like UNachPlat) on commit drop;
  end if;
  -- old values whatever the old key: a row that leaves the working rows is seen
  insert into DELETED_UnachPlat_Upd select 1, old.*;
  if coalesce(new.Arenda_ID, 0) >= 0 then
    new.DatNach := core.AccrualDatNach(new.SpUNPReestr_ID, new.SpUNPType_ID, new.God, new.SpPeriod_ID);
    insert into INSERTED_UnachPlat_Upd select 1, new.*;
  end if;
  return null;
end
$$;

create function core.trig_unachplat_del_func1() returns trigger
  language plpgsql
as $$
begin
  if core.SkipBookkeeping() or coalesce(old.Arenda_ID, 0) < 0 then
    return null;
  end if;
  if to_regclass('pg_temp.deleted_unachplat') is null then
    create temp table DELETED_UnachPlat (like UNachPlat) on commit drop;
  end if;
  insert into DELETED_UnachPlat select old.*;
  return null;
end
$$;

-- The bookkeeping's own write, unseen by the triggers; the setting goes back to what it was.
create function core.WithoutBookkeeping(v_sql text) returns void
  language plpgsql
as $$
declare
  v_was text := coalesce(current_setting('app.skip_bookkeeping', true), '');
begin
  perform set_config('app.skip_bookkeeping', 'on', true);
  execute v_sql;
  perform set_config('app.skip_bookkeeping', v_was, true);
exception when others then
  perform set_config('app.skip_bookkeeping', v_was, true);
  raise;
end
$$;

-- The statement stage of an insert: the instalment step, then the stored accrual date of the collected
-- rows, their postings and their balance windows.
create function core.trig_unachplat_ins_func2() returns trigger
  language plpgsql
as $$
declare
  v_ids integer[];
begin
  if core.SkipBookkeeping() or to_regclass('pg_temp.inserted_unachplat') is null then
    return null;
  end if;
  if core.CreditPlatDistribOn() and exists (select 1 from INSERTED_UnachPlat) then
    perform UNachPlat_Ins_Credit_PlatDistrib(true, '');
    -- the instalment step may have archived or changed the statement's rows: the rest go on as they are now
    v_ids := array(select i.ID from INSERTED_UnachPlat i);
    delete from INSERTED_UnachPlat;
    insert into INSERTED_UnachPlat
    select n.* from UNachPlat n where n.ID = any (v_ids) and n.SpUNPState_ID = 2 and coalesce(n.Arenda_ID, 0) >= 0;
    update INSERTED_UnachPlat i set DatNach = core.AccrualDatNach(i.SpUNPReestr_ID, i.SpUNPType_ID, i.God, i.SpPeriod_ID);
  end if;
  perform core.WithoutBookkeeping(
    'update UNachPlat n set DatNach = i.DatNach from INSERTED_UnachPlat i
      where n.ID = i.ID and i.DatNach is not null and n.DatNach is distinct from i.DatNach');
  perform UNachPlat_Ins_Buh(true, '');
  perform UNachPlat_Ins_CurrentDolg(true, '');
  delete from INSERTED_UnachPlat;
  return null;
end
$$;

-- The statement stage of an update: the instalment step; the stored accrual date follows the row's new period, year, type
-- and register (left as it was, postings would be dated by a date the row no longer has).
create function core.trig_unachplat_upd_func2() returns trigger
  language plpgsql
as $$
begin
  if core.SkipBookkeeping() or to_regclass('pg_temp.inserted_unachplat_upd') is null then
    return null;
  end if;
  if core.CreditPlatDistribOn() and exists (select 1 from INSERTED_UnachPlat_Upd) then
    perform UNachPlat_Upd_Credit_PlatDistrib(true, '');
  end if;
  perform core.WithoutBookkeeping(
    'update UNachPlat n set DatNach = i.DatNach from INSERTED_UnachPlat_Upd i
      where n.ID = i.ID and n.DatNach is distinct from i.DatNach');
  perform UNachPlat_Upd_Buh(true, '');
  perform UNachPlat_Upd_CurrentDolg(true, '');
  delete from INSERTED_UnachPlat_Upd;
  delete from DELETED_UnachPlat_Upd;
  return null;
end
$$;

-- The statement stage of a delete: a deleted row with a posting in a closed period of its code comes back
-- with its ID in state 3 (archive), its postings kept; its postings; the balance windows; then the instalment step.
create function core.trig_unachplat_del_func2() returns trigger
  language plpgsql
as $$
declare
  v_credit boolean;
  v_contracts integer[];
  v_dates timestamp[];
begin
  if core.SkipBookkeeping() or to_regclass('pg_temp.deleted_unachplat') is null then
    return null;
  end if;
  v_credit := core.CreditPlatDistribOn();
  if v_credit then
    select r.v_contracts, r.v_dates into v_contracts, v_dates from core.CreditDeletedRuns() r;
  end if;
  update DELETED_UnachPlat d set SpUNPState_ID = 3
   where exists (select 1 from buhTrans b
                  where b.Key_ID = d.ID and coalesce(b.IsDel, 'N') <> 'Y'
                    and b.Dat <= (select max(k.Dat) from BuhBlock k
                                   where k.SpKBK_ID = b.SpKBK_ID and coalesce(k.IsDel, 'N') <> 'Y'));
  perform core.WithoutBookkeeping(
    'insert into UNachPlat select d.* from DELETED_UnachPlat d
      where d.SpUNPState_ID = 3 and not exists (select 1 from UNachPlat n where n.ID = d.ID)');
  perform core.BuhDeleted();
  perform core.DolgDeleted();
  delete from DELETED_UnachPlat;
  -- a delete written by a redistribution ends here; otherwise the contracts of the deleted live rows
  if v_credit and not core.CreditUnderWay() and v_contracts is not null then
    perform core.CreditRuns(v_contracts, v_dates, true);
  end if;
  return null;
end
$$;

create trigger trig_unachplat_ins1 after insert on UNachPlat for each row execute function core.trig_unachplat_ins_func1();
create trigger trig_unachplat_upd1 after update on UNachPlat for each row execute function core.trig_unachplat_upd_func1();
create trigger trig_unachplat_del1 after delete on UNachPlat for each row execute function core.trig_unachplat_del_func1();
create trigger trig_unachplat_ins2 after insert on UNachPlat for each statement execute function core.trig_unachplat_ins_func2();
create trigger trig_unachplat_upd2 after update on UNachPlat for each statement execute function core.trig_unachplat_upd_func2();
create trigger trig_unachplat_del2 after delete on UNachPlat for each statement execute function core.trig_unachplat_del_func2();
