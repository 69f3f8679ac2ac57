-- Budget postings of payment documents, kept by statement triggers on UppJournal whatever writes the
-- documents (import, correction, refusal, the journal's saves): a document in a posting state of a
-- posted register carries its own postings (no subject, contract or object); the postings of its
-- distributions (Obj_ID the distribution row) belong to the accrual rows' bookkeeping. A closed
-- accounting period is never changed: what lies in it is reversed in the open period.

create function core.BuhPostingOn() returns boolean
  language sql stable
as $$
  select exists (select 1 from BuhTrigger t where t.TriggerEnabled = 1)
$$;

-- A system constant that is on unless a row says 'N'.
create function core.ConstNotOff(v_workname text) returns boolean
  language sql stable
as $$
  select not exists (select 1 from Const c where lower(c.WorkName) = lower(v_workname) and upper(trim(c.Val)) = 'N')
$$;

create function core.PpPostingState(v_state integer) returns boolean
  language sql stable
as $$
  select coalesce((select s.BuhEnabled = 'Y' from SpPlatState s where s.ID = v_state), false)
$$;

-- 1 the normal state, 2 the other posting states, 3 the rest (a missing state too).
create function core.PpStateClass(v_state integer) returns integer
  language sql stable
as $$
  select case when v_state = 1 and core.PpPostingState(1) then 1 when core.PpPostingState(v_state) then 2 else 3 end
$$;

-- 1 when the date is the last work day of its month (December excepted), else 0.
create function public.DateIsLastWorkDayMon(v_dat timestamp) returns integer
  language sql stable
as $$
  select case when v_dat is null or extract(month from v_dat) = 12 then 0
              when v_dat::date = (select max(w.WorkDate)::date from Workdays w
                                   where coalesce(w.IsDel, 'N') <> 'Y'
                                     and w.WorkDate >= date_trunc('month', v_dat)
                                     and w.WorkDate < date_trunc('month', v_dat) + interval '1 month') then 1
              else 0 end
$$;

-- The latest closed day of the KBK entries that carry the code in their history (deleted rows too).
create function core.PpCodeBlockDat(v_kbk text) returns date
  language sql stable
as $$
  select coalesce(max(b.Dat)::date, date '1900-01-01')
    from BuhBlock b where b.SpKBK_ID in (select h.sp_ID from SpKBKHist h where h.KBK = v_kbk)
$$;

create function core.PpKbkBlockDat(v_spkbk_id integer) returns date
  language sql stable
as $$
  select coalesce(max(b.Dat)::date, date '1900-01-01') from BuhBlock b where b.SpKBK_ID = v_spkbk_id
$$;

-- The accounting start of the code: passes when the constant is off, else from the latest start of
-- the code's entries; a code no entry carries never starts.
create function core.PpStarted(v_kbk text, v_d date) returns boolean
  language sql stable
as $$
  select not core.ConstNotOff('BuhStartDat')
      or coalesce(v_d >= (select max(coalesce(k.buhStartDat, timestamp '1900-01-01'))::date
                            from SpKBK k where k.ID in (select h.sp_ID from SpKBKHist h where h.KBK = v_kbk)), false)
$$;

-- The posting set of the documents that are in a posting state of a posted register and have started.
create function core.PpMakePostings(v_docs UppJournal[]) returns void
  language plpgsql
as $$
declare
  v_lastfirst boolean := core.ConstNotOff('BuhLastFirstDay');
  v_startcheck boolean := core.ConstNotOff('BuhStartDat');
  v_bad text;
begin
  if to_regclass('pg_temp.pp_postings') is null then
    create temp table pp_postings (
      Key_ID integer, SpUNPReestr_ID integer, Docs_ID integer, SpKBK_ID integer, Kind integer, Summa numeric,
      Dat date, SpPlatState_ID integer, Refund boolean) on commit drop;
  end if;
  truncate pp_postings;
  with d as (
    select x.*, coalesce(x.DatePost, x.Dat)::date as D
      from unnest(v_docs) x
      join SpUNPReestr r on r.ID = x.SpUNPReestr_ID and r.BuhEnabled = 'Y'
     where core.PpPostingState(x.SpPlatState_ID)
  ), starts as (
    -- core.PpStarted once a code, not once a document
    select h.KBK, max(coalesce(k.buhStartDat, timestamp '1900-01-01'))::date as S
      from SpKBKHist h join SpKBK k on k.ID = h.sp_ID
     where h.KBK in (select distinct d.KBK from d)
     group by h.KBK
  ), e as (
    select d.ID, d.SpUNPReestr_ID, d.Docs_ID, d.Summa, d.SpPlatState_ID, d.KBK, d.D,
           r.buhSpTrans_ID_ppPlat as KMain, r.buhSpTrans_ID_ppPlatLast as KLast,
           r.buhSpTrans_ID_ppPlatFirst as KFirst, r.buhSpTrans_ID_ppNach as KNach,
           core.PpCodeBlockDat(d.KBK) as Blk, DateIsLastWorkDayMon(d.D) = 1 as LastDay,
           coalesce(GetWorkDateFromDat(d.D, 1, 1), d.D + 1) as NextDay,
           (select min(h.sp_ID) from SpKBKHist h
             where h.KBK = d.KBK and d.D between coalesce(h.BegDat, timestamp '1900-01-01')::date
                                              and coalesce(h.EndDat, timestamp '2079-01-01')::date) as PKbk
      from d join SpUNPReestr r on r.ID = d.SpUNPReestr_ID
      left join starts st on st.KBK = d.KBK
     where d.D is not null and (not v_startcheck or coalesce(d.D >= st.S, false))
  )
  insert into pp_postings
  select e.ID, e.SpUNPReestr_ID, e.Docs_ID, e.PKbk, v.Kind, e.Summa, v.Dat,
         case when e.SpPlatState_ID in (60, 61, 62) then e.SpPlatState_ID end,
         e.Summa < 0 and e.SpPlatState_ID = 1
    from e cross join lateral (values
      (coalesce(e.KMain, 19),
       case when e.D > e.Blk then
              case when e.LastDay and e.KLast is not null and e.KFirst is not null and v_lastfirst then e.NextDay
                   else e.D end
            else e.Blk + 1 end),
      (e.KLast, case when e.LastDay and e.D > e.Blk then e.D end),
      (e.KFirst, case when e.LastDay and e.D > e.Blk then e.NextDay end),
      (e.KNach, e.D)) v(Kind, Dat)
   where v.Kind is not null and v.Dat is not null;

  select string_agg(distinct p.Key_ID::text, ', ') into v_bad from pp_postings p where p.SpKBK_ID is null;
  if v_bad is not null then
    raise exception 'Ошибка! Код бюджетной классификации платежного документа (%) не действует на дату платежа', v_bad
      using errcode = '23502';
  end if;

  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Docs_ID, SpKBK_ID, DT_ID, KT_ID, buhSpTrans_ID,
                        Name, Summa, Dat, SpPlatState_ID, IsStorn, LastAccess)
  select gen.GetGenValue('buhTrans'), p.Key_ID, 2, p.SpUNPReestr_ID, p.Docs_ID, p.SpKBK_ID,
         coalesce(s.DT_ID, t.DT_ID), coalesce(s.KT_ID, t.KT_ID), coalesce(s.ID, t.ID), t.Name,
         p.Summa * coalesce(t.SumSign, 1), p.Dat, p.SpPlatState_ID, case when s.ID is null then 'N' else 'Y' end, now()
    from pp_postings p
    left join buhSpTrans t on t.ID = p.Kind
    left join buhSpTrans s on p.Refund and s.ID = t.buhSpTrans_ID_Storn;
  truncate pp_postings;
end
$$;

-- The open-period postings keyed to the documents (their own and their distributions') become one
-- posting per group; a group adding up to nothing leaves none.
create function core.PpMergeOpenPostings(v_ids integer[]) returns void
  language plpgsql
as $$
begin
  delete from buhTrans b where b.Key_ID = any (v_ids) and b.SpUNPState_ID = 13
     and b.Dat::date > core.PpKbkBlockDat(b.SpKBK_ID);
  update buhTrans b set SpUNPState_ID = 13 where b.Key_ID = any (v_ids) and b.SpUNPState_ID = 2
     and b.Dat::date > core.PpKbkBlockDat(b.SpKBK_ID);
  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Docs_ID, SpKBK_ID, Subj_ID, Arenda_ID, Obj_ID,
                        DT_ID, KT_ID, buhSpTrans_ID, Name, Summa, Dat, IsStorn, LastAccess)
  select gen.GetGenValue('buhTrans'), g.Key_ID, 2, g.SpUNPReestr_ID, g.Docs_ID, g.SpKBK_ID, g.Subj_ID, g.Arenda_ID,
         g.Obj_ID, t.DT_ID, t.KT_ID, g.buhSpTrans_ID, t.Name, g.Summa, g.Dat, g.IsStorn, now()
    from (select b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID,
                 b.SpUNPReestr_ID, b.Dat, max(b.IsStorn) as IsStorn, sum(b.Summa) as Summa
            from buhTrans b
           where b.Key_ID = any (v_ids) and b.SpUNPState_ID = 13
           group by b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID,
                    b.SpUNPReestr_ID, b.Dat) g
    left join buhSpTrans t on t.ID = g.buhSpTrans_ID
   where g.Summa <> 0;
  delete from buhTrans b where b.Key_ID = any (v_ids) and b.SpUNPState_ID = 13;
end
$$;

-- An import defers the postings of the documents it writes to its end (core.PpPostDeferred): its
-- passes over them would otherwise post and reverse each document once a pass. The switch lives for
-- the transaction only.
create function core.PpDeferPostings() returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.pp_deferred') is null then
    create temp table pp_deferred (ID integer primary key) on commit drop;
  end if;
  perform set_config('ormel.pp_defer', 'on', true);
end
$$;

create function core.PpDeferring() returns boolean
  language sql stable
as $$
  select coalesce(current_setting('ormel.pp_defer', true), '') = 'on'
$$;

-- The postings of the deferred documents as they stand now (a deleted one has none); the switch off.
create function core.PpPostDeferred() returns void
  language plpgsql
as $$
declare
  -- only the documents that can post are handed over: a file's thousands in an unposted register or
  -- state would be copied into the array only to be dropped by its first step. The registers and
  -- states are asked first, so no plan of the journal's stale statistics asks them once a document
  v_reestrs integer[];
  v_states integer[];
begin
  if not core.PpDeferring() then
    return;
  end if;
  perform set_config('ormel.pp_defer', '', true);
  v_reestrs := array(select r.ID from SpUNPReestr r where r.BuhEnabled = 'Y');
  v_states := array(select s.ID from SpPlatState s where core.PpPostingState(s.ID));
  if core.BuhPostingOn() and cardinality(v_reestrs) > 0 and cardinality(v_states) > 0 then
    perform core.PpMakePostings(array(select j::UppJournal from UppJournal j join pp_deferred d on d.ID = j.ID
                                       where j.SpUNPReestr_ID = any (v_reestrs) and j.SpPlatState_ID = any (v_states)
                                       order by j.ID));
  end if;
  delete from pp_deferred;
end
$$;

-- Whether any code's journal is closed through today: most days none is, and a file's documents
-- need no look at each of them then.
create function core.PpJournalClosedToday() returns boolean
  language sql stable
as $$
  select exists (select 1 from BuhBlock b where b.Dat::date >= current_date)
$$;

-- A new document in a posting state on a code whose journal is closed today is refused. A file's
-- documents share few states, codes and days: each of those asked once.
create function core.PpRefuseBlockedInsert(v_docs UppJournal[]) returns void
  language plpgsql stable
as $$
begin
  if exists (select 1 from (select distinct n.SpPlatState_ID, n.KBK, coalesce(n.DatePost, n.Dat)::date as D
                              from unnest(v_docs) n) n
              where core.PpPostingState(n.SpPlatState_ID)
                and core.PpStarted(n.KBK, n.D)
                and exists (select 1 from BuhBlock b
                             where b.SpKBK_ID in (select h.sp_ID from SpKBKHist h where h.KBK = n.KBK)
                               and b.Dat::date >= current_date)) then
    raise exception 'Ошибка!Нельзя добавить нераспознанную платежку так как текущая дата приходится на закрытый период журнала';
  end if;
end
$$;

create function core.trig_uppjournal_ins() returns trigger
  language plpgsql
as $$
begin
  if not core.BuhPostingOn() then
    return null;
  end if;
  -- an import's documents were checked as the file gave them, when they were staged
  if coalesce(current_setting('ormel.pp_checked', true), '') <> 'on' and core.PpJournalClosedToday() then
    perform core.PpRefuseBlockedInsert(array(select n::UppJournal from pp_new n));
  end if;
  if core.PpDeferring() then
    -- the first statement of an import finds the list empty: no conflict to look for
    if exists (select 1 from pp_deferred) then
      insert into pp_deferred select n.ID from pp_new n on conflict do nothing;
    else
      insert into pp_deferred select n.ID from pp_new n;
    end if;
    return null;
  end if;
  perform core.PpMakePostings(array(select n::UppJournal from pp_new n));
  return null;
end
$$;

create function core.trig_uppjournal_upd() returns trigger
  language plpgsql
as $$
declare
  v_ids integer[];
  v_docs UppJournal[];
  v_deferring boolean;
begin
  if not core.BuhPostingOn() then
    return null;
  end if;
  -- the documents of an import are posted once it is done, from what they became
  v_deferring := core.PpDeferring();
  if v_deferring then
    if not exists (select 1 from pp_new n where not exists (select 1 from pp_deferred d where d.ID = n.ID)) then
      return null;
    end if;
  end if;
  -- a change of the note alone, or between two posting states other than the normal one, posts nothing;
  -- planned for each statement's own number of rows (a plan kept from a one-row update would join a
  -- file's thousands of rows in a loop)
  execute 'select array_agg(n.ID), array_agg(n::UppJournal) from pp_new n join pp_old o on o.ID = n.ID
            where (coalesce(o.SpUNPReestr_ID, 0) <> coalesce(n.SpUNPReestr_ID, 0)
                   or coalesce(o.Dat, timestamp ''1900-01-01'') <> coalesce(n.Dat, timestamp ''1900-01-01'')
                   or coalesce(o.Summa, 0) <> coalesce(n.Summa, 0)
                   or coalesce(o.KBK, '''') <> coalesce(n.KBK, '''')
                   or coalesce(o.DatePost, timestamp ''1900-01-01'') <> coalesce(n.DatePost, timestamp ''1900-01-01'')
                   or core.PpStateClass(o.SpPlatState_ID) <> core.PpStateClass(n.SpPlatState_ID))'
          || case when v_deferring then ' and not exists (select 1 from pp_deferred d where d.ID = n.ID)' else '' end
    into v_ids, v_docs;
  if v_ids is null then
    return null;
  end if;

  delete from buhTrans b
   where b.Key_ID = any (v_ids) and b.Obj_ID is null and b.Dat::date > core.PpKbkBlockDat(b.SpKBK_ID);

  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Docs_ID, SpKBK_ID, Subj_ID, Arenda_ID, Obj_ID,
                        DT_ID, KT_ID, buhSpTrans_ID, Name, Summa, Dat, SpPlatState_ID, IsStorn, LastAccess)
  select gen.GetGenValue('buhTrans'), g.Key_ID, g.SpUNPState_ID, g.SpUNPReestr_ID, g.Docs_ID, g.SpKBK_ID, g.Subj_ID,
         g.Arenda_ID, g.Obj_ID, t.DT_ID, t.KT_ID, g.buhSpTrans_ID, t.Name, -g.Summa,
         case when n.DatePost::date > g.Blk then n.DatePost::date else g.Blk + 1 end, g.SpPlatState_ID, 'Y', now()
    from (select b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID, b.SpUNPState_ID,
                 b.SpUNPReestr_ID, b.SpPlatState_ID, core.PpKbkBlockDat(b.SpKBK_ID) as Blk, sum(b.Summa) as Summa
            from buhTrans b
           where b.Key_ID = any (v_ids) and b.Obj_ID is null and b.Dat::date <= core.PpKbkBlockDat(b.SpKBK_ID)
           group by b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID,
                    b.SpUNPState_ID, b.SpUNPReestr_ID, b.SpPlatState_ID) g
    join pp_new n on n.ID = g.Key_ID
    left join buhSpTrans t on t.ID = g.buhSpTrans_ID
   where g.Summa <> 0;

  perform core.PpMakePostings(v_docs);

  delete from UNachPlat u
   using pp_new n join pp_old o on o.ID = n.ID
   where u.UPPJournal_ID = n.ID and u.SpUNPState_ID = 2 and n.ID = any (v_ids)
     and core.PpPostingState(o.SpPlatState_ID) and not core.PpPostingState(n.SpPlatState_ID);

  perform core.PpMergeOpenPostings(v_ids);
  return null;
end
$$;

-- The distributions go before the row does (the foreign key of UNachPlat would refuse the delete);
-- without postings kept, the document's own and its distributions' postings go with them.
create function core.trig_uppjournal_del_row() returns trigger
  language plpgsql
as $$
declare
  v_rows integer[];
begin
  select array_agg(u.ID) into v_rows from UNachPlat u where u.UPPJournal_ID = old.ID;
  if v_rows is not null then
    delete from UNachPlat u where u.UPPJournal_ID = old.ID;
    if not core.BuhPostingOn() then
      delete from buhTrans b where b.Key_ID = old.ID and b.Obj_ID = any (v_rows);
    end if;
  end if;
  return old;
end
$$;

create function core.trig_uppjournal_del() returns trigger
  language plpgsql
as $$
declare
  v_keep integer[];
begin
  if core.BuhPostingOn() then
    select array_agg(o.ID) into v_keep from pp_old o
     where exists (select 1 from buhTrans b
                    where b.Key_ID = o.ID and b.Obj_ID is null and b.Subj_ID is null and b.Arenda_ID is null
                      and b.Dat::date <= core.PpKbkBlockDat(b.SpKBK_ID));
  end if;
  -- the clean-up of the documents that go; postings are the document's own only (Key_ID alone is
  -- shared with the accrual rows' postings), the run's rows and identifiers' archive by document
  delete from buhTrans b using pp_old o
   where b.Key_ID = o.ID and b.Obj_ID is null and b.Subj_ID is null and b.Arenda_ID is null
     and not (o.ID = any (coalesce(v_keep, '{}')));
  delete from UserOper u using pp_old o
   where u.Key_ID = o.ID and lower(coalesce(u.Tables, '')) = 'uppjournal' and not (o.ID = any (coalesce(v_keep, '{}')));
  delete from UIN_UNachPlat_Del x using pp_old o
   where x.UPPJournal_ID = o.ID and not (o.ID = any (coalesce(v_keep, '{}')));
  delete from UnachPlatTMP x using pp_old o
   where x.UPPJournal_ID = o.ID and not (o.ID = any (coalesce(v_keep, '{}')));
  delete from UArProtocol x using pp_old o
   where x.UppJournal_ID = o.ID and not (o.ID = any (coalesce(v_keep, '{}')));
  if v_keep is not null then
    insert into UppJournal select o.* from pp_old o where o.ID = any (v_keep);
    update UppJournal j set SpPlatState_ID = 10 where j.ID = any (v_keep);
  end if;
  return null;
end
$$;

create trigger trig_uppjournal_ins after insert on UppJournal referencing new table as pp_new
  for each statement execute function core.trig_uppjournal_ins();
create trigger trig_uppjournal_upd after update on UppJournal referencing old table as pp_old new table as pp_new
  for each statement execute function core.trig_uppjournal_upd();
create trigger trig_uppjournal_del_row before delete on UppJournal
  for each row execute function core.trig_uppjournal_del_row();
create trigger trig_uppjournal_del after delete on UppJournal referencing old table as pp_old
  for each statement execute function core.trig_uppjournal_del();

-- A current distribution only onto a document in a posting state (a document without a state passes),
-- whatever the posting switch says.
create function core.trig_unachplat_pp_guard() returns trigger
  language plpgsql
as $$
begin
  if exists (select 1 from un_new n join UppJournal j on j.ID = n.UPPJournal_ID
              where n.SpUNPState_ID = 2 and j.SpPlatState_ID is not null
                and not core.PpPostingState(j.SpPlatState_ID)) then
    raise exception 'Ошибка! Нельзя актуализировать распределение к ненормальному платежу';
  end if;
  return null;
end
$$;

create trigger trig_unachplat_aa_guard after insert on UNachPlat referencing new table as un_new
  for each statement execute function core.trig_unachplat_pp_guard();
