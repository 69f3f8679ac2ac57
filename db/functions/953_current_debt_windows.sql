-- The balance windows of accrual and payment rows: each live row keeps the stretch of dates during which
-- it counts in the debt, from the balance row of its line that opens the stretch to the day before the
-- next one, so that the debt on a date is one pass over the rows (UGetDolgOnDat in its trigger mode).
-- The steps below keep the windows of the rows a statement wrote and, where a balance row came, changed
-- or went, of its whole line; their writes are unseen by the triggers.

create function core.DolgOn() returns boolean
  language sql stable
as $$
  select coalesce((select t.UNachPlat_CurrentDolg from Triggers t order by t.ID desc limit 1), false)
$$;

-- Rows without a contract keep lines of their own while some register keeps operations per subject.
create function core.DolgBySubj() returns boolean
  language sql stable
as $$
  select exists (select 1 from SpUNPReestr r where coalesce(nullif(btrim(r.UNP_Ar), ''), 'Y') = 'N')
$$;

create function core.DolgNoContract(v_arenda integer) returns boolean
  language sql immutable
as $$
  select coalesce(v_arenda, 0) = 0
$$;

-- The window of a row of a line (contract or, without one, subject; subject, code, register and line
-- code): from the latest balance on or before its date to the day before the next one. A row that
-- belongs to no line (an empty subject or code, no contract while lines are by contract) always counts.
create function core.DolgWindow(v_arenda integer, v_subj integer, v_kbk integer, v_reestr integer, v_fornach integer,
  v_dat date, v_bysubj boolean, out v_beg timestamp, out v_end timestamp)
  language sql stable
as $$
  select coalesce(max(case when b.Dat::date <= v_dat then b.Dat::date end), date '1000-01-01')::timestamp,
         coalesce(min(case when b.Dat::date > v_dat then b.Dat::date end) - 1, date '3000-01-01')::timestamp
    from UNachPlat b
    join SpUNPType t on t.ID = b.SpUNPType_ID
   where b.SpUNPState_ID = 2 and t.SpMainNPType_ID = 20
     and b.Subj_ID = v_subj and b.SpKBK_ID = v_kbk and b.SpUNPReestr_ID = v_reestr and t.ForNach_ID = v_fornach
     and case when core.DolgNoContract(v_arenda) then v_bysubj and core.DolgNoContract(b.Arenda_ID)
              else b.Arenda_ID = v_arenda end
$$;

-- The rows of the lines of the given rows that are of a balance type (contract, subject, code, register
-- and type of each), live or of a balance type themselves.
create function core.DolgLineRows(v_arenda integer[], v_subj integer[], v_kbk integer[], v_reestr integer[],
  v_type integer[]) returns setof integer
  language sql stable
as $$
  select n.ID
    from unnest(v_arenda, v_subj, v_kbk, v_reestr, v_type) l(Arenda_ID, Subj_ID, SpKBK_ID, SpUNPReestr_ID, SpUNPType_ID)
    join SpUNPType lt on lt.ID = l.SpUNPType_ID
    join UNachPlat n on n.Subj_ID = l.Subj_ID and n.SpKBK_ID = l.SpKBK_ID and n.SpUNPReestr_ID = l.SpUNPReestr_ID
                    and case when core.DolgNoContract(l.Arenda_ID) then core.DolgNoContract(n.Arenda_ID)
                             else n.Arenda_ID = l.Arenda_ID end
    join SpUNPType t on t.ID = n.SpUNPType_ID and t.ForNach_ID = lt.ForNach_ID
   where lt.SpMainNPType_ID = 20 and (n.SpUNPState_ID = 2 or t.SpMainNPType_ID = 20)
$$;

-- The windows of the rows given, those live or of a balance type, written past the triggers.
create function core.DolgSetWindows(v_ids integer[]) returns void
  language plpgsql
as $$
declare
  v_was text := coalesce(current_setting('app.skip_bookkeeping', true), '');
  v_bysubj boolean := core.DolgBySubj();
begin
  if coalesce(cardinality(v_ids), 0) = 0 then
    return;
  end if;
  perform set_config('app.skip_bookkeeping', 'on', true);
  update UNachPlat n set SaldoBegDat = w.v_beg, SaldoEndDat = w.v_end
    from UNachPlat x
    join SpUNPType t on t.ID = x.SpUNPType_ID
   cross join lateral core.DolgWindow(x.Arenda_ID, x.Subj_ID, x.SpKBK_ID, x.SpUNPReestr_ID, t.ForNach_ID, x.Dat::date,
                                      v_bysubj) w
   where x.ID = any (v_ids) and n.ID = x.ID and (x.SpUNPState_ID = 2 or t.SpMainNPType_ID = 20)
     and (n.SaldoBegDat is distinct from w.v_beg or n.SaldoEndDat is distinct from w.v_end);
  perform set_config('app.skip_bookkeeping', v_was, true);
exception when others then
  perform set_config('app.skip_bookkeeping', v_was, true);
  raise;
end
$$;

-- The step of an insert statement: the inserted rows and the lines of inserted balance rows.
create function public.UNachPlat_Ins_CurrentDolg(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
begin
  v_resstr := 'Процедура UNachPlat_Ins_CurrentDolg успешно выполнена';
  if not v_run or not core.DolgOn() or to_regclass('pg_temp.inserted_unachplat') is null then
    return;
  end if;
  perform core.DolgSetWindows(array(
    select i.ID from INSERTED_UnachPlat i
     union
    select core.DolgLineRows(array_agg(i.Arenda_ID), array_agg(i.Subj_ID), array_agg(i.SpKBK_ID), array_agg(i.SpUNPReestr_ID),
                             array_agg(i.SpUNPType_ID))
      from INSERTED_UnachPlat i));
end
$$;

-- The step of an update statement: the changed rows by their new values, and the lines a balance row
-- stands in now or stood in before (a balance struck out or turned into another kind no longer cuts).
create function public.UNachPlat_Upd_CurrentDolg(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
begin
  v_resstr := 'Процедура UNachPlat_Upd_CurrentDolg успешно выполнена';
  if not v_run or not core.DolgOn() or to_regclass('pg_temp.inserted_unachplat_upd') is null
     or to_regclass('pg_temp.deleted_unachplat_upd') is null then
    return;
  end if;
  perform core.DolgSetWindows(array(
    select i.ID from INSERTED_UnachPlat_Upd i
     union
    select core.DolgLineRows(array_agg(u.Arenda_ID), array_agg(u.Subj_ID), array_agg(u.SpKBK_ID), array_agg(u.SpUNPReestr_ID),
                             array_agg(u.SpUNPType_ID))
      from (select i.Arenda_ID, i.Subj_ID, i.SpKBK_ID, i.SpUNPReestr_ID, i.SpUNPType_ID from INSERTED_UnachPlat_Upd i
             union all
            select d.Arenda_ID, d.Subj_ID, d.SpKBK_ID, d.SpUNPReestr_ID, d.SpUNPType_ID from DELETED_UnachPlat_Upd d) u));
end
$$;

-- The window step of a delete statement, whatever the switch: the rows kept as archive and the lines of
-- deleted balance rows.
create function core.DolgDeleted() returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.deleted_unachplat') is null then
    return;
  end if;
  perform core.DolgSetWindows(array(
    select d.ID from DELETED_UnachPlat d where exists (select 1 from UNachPlat n where n.ID = d.ID)
     union
    select core.DolgLineRows(array_agg(d.Arenda_ID), array_agg(d.Subj_ID), array_agg(d.SpKBK_ID), array_agg(d.SpUNPReestr_ID),
                             array_agg(d.SpUNPType_ID))
      from DELETED_UnachPlat d));
end
$$;

-- Every window of the table computed again: what was written while the mode was off, and windows that
-- grew stale meanwhile, come right.
create function public.FillDolgTableCurrent() returns void
  language plpgsql
as $$
begin
  perform core.DolgSetWindows(array(
    select n.ID from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
     where n.SpUNPState_ID = 2 or t.SpMainNPType_ID = 20));
end
$$;

-- Switches the trigger mode of current debts; switched on, the windows are filled first.
create function public.UGetDolgOnDatCurrentEnable(v_setenabled boolean default true) returns void
  language plpgsql
as $$
begin
  v_setenabled := coalesce(v_setenabled, true);
  if v_setenabled and not core.DolgOn() then
    perform FillDolgTableCurrent();
  end if;
  update Triggers set UNachPlat_CurrentDolg = v_setenabled, LastAccess = now();
  if not found then
    insert into Triggers (ID, UNachPlat_CurrentDolg) values (1, v_setenabled);
  end if;
end
$$;

-- Maintenance: the switches of the row triggers saved (once: a second stop keeps the first copy) and
-- turned off, and given back afterwards; the saved copy is then emptied, not dropped, as the table is the
-- schema's.
create function public.SysStopTriggers() returns void
  language plpgsql
as $$
begin
  if not exists (select 1 from Triggers_When_Stop) then
    insert into Triggers_When_Stop select * from Triggers;
  end if;
  update Triggers set UNachPlat_CurrentDolg = false, QuickFilter = false, FAdressMask = false, FullAdrStr = false,
                      LastAccess = now();
end
$$;

create function public.SysStartTriggers() returns void
  language plpgsql
as $$
begin
  if not exists (select 1 from Triggers_When_Stop) then
    return;
  end if;
  update Triggers t set UNachPlat_CurrentDolg = s.UNachPlat_CurrentDolg, QuickFilter = s.QuickFilter,
                        FAdressMask = s.FAdressMask, FullAdrStr = s.FullAdrStr, LastAccess = now()
    from Triggers_When_Stop s where s.ID = t.ID;
  delete from Triggers_When_Stop;
  if core.DolgOn() then
    perform FillDolgTableCurrent();
  end if;
end
$$;
