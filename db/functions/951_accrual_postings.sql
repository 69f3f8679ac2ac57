-- Budget postings of accrual and payment rows, kept by the statement stages of UNachPlat while the
-- posting switch is on: a live accrual or payment of a posted register carries its posting, and a row
-- distributed from a payment document carries a reversing posting on the document. A closed accounting
-- period is never changed: what lies in it is reversed in the open period.

-- The posting kind of an operation type in a register.
create function core.BuhTypeKind(v_reestr integer, v_type integer) returns integer
  language sql stable
as $$
  select case when v_reestr in (202, 204) then coalesce(t.BuhSPTransVikupNI_id, t.BuhSPTrans_id)
              when v_reestr in (211, 213, 239) then coalesce(t.BuhSPTransVikupZU_id, t.BuhSPTrans_id)
              when v_reestr in (210, 212) then coalesce(t.BuhSPTransPrirRes_id, t.BuhSPTrans_id)
              when v_reestr = 246 then coalesce(t.BuhSPTransNTO_id, t.BuhSPTrans_id)
              else t.BuhSPTrans_id end
    from SpUNPType t where t.ID = v_type
$$;

-- A date in the closed period of its code moves to the first day after it.
create function core.BuhShifted(v_d date, v_blk date) returns date
  language sql immutable
as $$
  select case when v_d > v_blk then v_d else v_blk + 1 end
$$;

-- The rows of a posted register, by their main kind an accrual or a payment.
create function core.BuhPostedRows(v_ids integer[]) returns setof UNachPlat
  language sql stable
as $$
  select r.* from UNachPlat r
    join SpUNPReestr g on g.ID = r.SpUNPReestr_ID and g.BuhEnabled = 'Y'
    join SpUNPType t on t.ID = r.SpUNPType_ID and t.SpMainNPType_ID in (1, 2, 5)
   where r.ID = any (v_ids) and r.SpUNPState_ID = 2
$$;

-- The ordinary postings of the rows (with AZero also of a sum of 0) and the distribution postings of
-- those taken from a payment document.
create function core.BuhMakePostings(v_ids integer[], v_zero boolean) returns void
  language plpgsql
as $$
declare
  v_start boolean := core.ConstNotOff('BuhStartDat');
  v_usenach boolean := core.ConstNotOff('BuhUseDatNach');
begin
  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpKBK_ID, Docs_ID, DT_ID, KT_ID,
                        buhSpTrans_ID, Name, Summa, Dat, IsStorn, LastAccess, DatIsp)
  select gen.GetGenValue('buhTrans'), r.ID, 2, r.SpUNPReestr_ID, r.Subj_ID, r.Arenda_ID, r.SpKBK_ID, r.Docs_ID, k.DT_ID,
         k.KT_ID, k.ID, k.Name, r.Summa * coalesce(k.SumSign, 1),
         core.BuhShifted(case when r.UPPJournal_ID is null and v_usenach then coalesce(r.DatNach, r.Dat)
                              else coalesce(j.DatePost, r.Dat) end::date,
                         core.PpKbkBlockDat(r.SpKBK_ID)),
         null, now(), r.Dat
    from core.BuhPostedRows(v_ids) r
    join SpKBK kb on kb.ID = r.SpKBK_ID
    left join UppJournal j on j.ID = r.UPPJournal_ID
    left join buhSpTrans k on k.ID = core.BuhTypeKind(r.SpUNPReestr_ID, r.SpUNPType_ID)
   where (v_zero or coalesce(r.Summa, 0) <> 0)
     and (not v_start or coalesce(r.DatNach, r.Dat)::date >= coalesce(kb.BuhStartDat, timestamp '1900-01-01')::date);

  insert into buhTrans (ID, Key_ID, Obj_ID, SpUNPState_ID, SpUNPReestr_ID, SpKBK_ID, DT_ID, KT_ID, buhSpTrans_ID, Name,
                        Summa, Dat, IsStorn, SpPlatState_ID, LastAccess, DatIsp)
  select gen.GetGenValue('buhTrans'), j.ID, r.ID, 2, j.SpUNPReestr_ID,
         (select min(h.sp_ID) from SpKBKHist h
           where h.KBK = j.KBK and coalesce(j.DatePost, j.Dat)::date
                 between coalesce(h.BegDat, timestamp '1900-01-01')::date and coalesce(h.EndDat, timestamp '2079-01-01')::date),
         coalesce(v.DT_ID, m.DT_ID), coalesce(v.KT_ID, m.KT_ID), coalesce(v.ID, m.ID),
         'Сторнирование ' || coalesce(v.Name, m.Name), -r.Summa * coalesce(m.SumSign, 1),
         core.BuhShifted(coalesce(j.DatePost, r.Dat)::date, core.PpKbkBlockDat(r.SpKBK_ID)), 'Y',
         case when j.SpPlatState_ID in (60, 61, 62) then j.SpPlatState_ID end, now(), r.Dat
    from core.BuhPostedRows(v_ids) r
    join UppJournal j on j.ID = r.UPPJournal_ID
    left join SpKBK kb on kb.ID = r.SpKBK_ID
    left join SpUNPReestr jr on jr.ID = j.SpUNPReestr_ID
    left join buhSpTrans m on m.ID = coalesce(jr.buhSpTrans_ID_ppPlat, 19)
    left join lateral (select s.* from buhSpTrans s where s.buhSpTrans_ID_Storn = m.ID order by s.ID limit 1) v on true
   where coalesce(r.Summa, 0) <> 0
     and (not v_start or coalesce(r.Dat::date >= coalesce(kb.BuhStartDat, timestamp '1900-01-01')::date, false));
end
$$;

-- What the rows' postings (and, with ADistrib, the distribution postings made for them) have in the
-- closed period is reversed in the open one, each group dated by its row's date in buh_dates; with
-- AZero a group adding up to nothing gets its posting too.
create function core.BuhReverseClosed(v_ids integer[], v_zero boolean) returns void
  language plpgsql
as $$
begin
  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, Obj_ID, SpKBK_ID, Docs_ID, DT_ID,
                        KT_ID, buhSpTrans_ID, Name, Summa, Dat, IsStorn, LastAccess, DatIsp)
  select gen.GetGenValue('buhTrans'), g.Key_ID, g.SpUNPState_ID, g.SpUNPReestr_ID, g.Subj_ID, g.Arenda_ID, g.Obj_ID,
         g.SpKBK_ID, g.Docs_ID, k.DT_ID, k.KT_ID, g.buhSpTrans_ID, k.Name, -g.Summa, core.BuhShifted(d.D, g.Blk), null, now(),
         g.DatIsp
    from (select b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID, b.SpUNPState_ID,
                 b.SpUNPReestr_ID, b.DatIsp, core.PpKbkBlockDat(b.SpKBK_ID) as Blk, sum(b.Summa) as Summa
            from buhTrans b
           where b.Key_ID = any (v_ids) and coalesce(b.IsDel, 'N') <> 'Y'
             and b.Dat::date <= core.PpKbkBlockDat(b.SpKBK_ID)
           group by b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID, b.SpUNPState_ID,
                    b.SpUNPReestr_ID, b.DatIsp) g
    join buh_dates d on d.ID = g.Key_ID
    left join buhSpTrans k on k.ID = g.buhSpTrans_ID
   where v_zero or g.Summa <> 0;

  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, Obj_ID, SpKBK_ID, Docs_ID, DT_ID,
                        KT_ID, buhSpTrans_ID, Name, Summa, Dat, IsStorn, SpPlatState_ID, LastAccess)
  select gen.GetGenValue('buhTrans'), g.Key_ID, g.SpUNPState_ID, g.SpUNPReestr_ID, g.Subj_ID, g.Arenda_ID, g.Obj_ID,
         g.SpKBK_ID, g.Docs_ID, k.DT_ID, k.KT_ID, g.buhSpTrans_ID, k.Name, -g.Summa,
         core.BuhShifted(coalesce(j.DatePost::date, g.Blk), g.Blk), g.IsStorn, g.SpPlatState_ID, now()
    from (select b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID, b.SpUNPState_ID,
                 b.SpUNPReestr_ID, b.SpPlatState_ID, max(b.IsStorn) as IsStorn, core.PpKbkBlockDat(b.SpKBK_ID) as Blk,
                 sum(b.Summa) as Summa
            from buhTrans b
           where b.Obj_ID = any (v_ids) and coalesce(b.IsDel, 'N') <> 'Y'
             and b.Dat::date <= core.PpKbkBlockDat(b.SpKBK_ID)
             and exists (select 1 from UppJournal x where x.ID = b.Key_ID)
           group by b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID, b.SpUNPState_ID,
                    b.SpUNPReestr_ID, b.SpPlatState_ID) g
    left join UppJournal j on j.ID = g.Key_ID
    left join buhSpTrans k on k.ID = g.buhSpTrans_ID
   where g.Summa <> 0;
end
$$;

-- The open-period postings of the rows and those made for them on their documents go.
create function core.BuhDropOpen(v_ids integer[]) returns void
  language sql
as $$
  delete from buhTrans b
   where (b.Key_ID = any (v_ids) or b.Obj_ID = any (v_ids)) and b.Dat::date > core.PpKbkBlockDat(b.SpKBK_ID);
$$;

-- The rows whose old or new register is posted: a register without accounting keeps what it has.
create function core.BuhTouched(v_ids integer[]) returns integer[]
  language plpgsql stable
as $$
begin
  return array(select distinct x.ID
                 from (select i.ID, i.SpUNPReestr_ID from INSERTED_UnachPlat_Upd i where i.ID = any (v_ids)
                        union all
                       select d.ID, d.SpUNPReestr_ID from DELETED_UnachPlat_Upd d where d.ID = any (v_ids)) x
                 join SpUNPReestr g on g.ID = x.SpUNPReestr_ID and g.BuhEnabled = 'Y');
end
$$;

create function core.BuhDatesTable() returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.buh_dates') is null then
    create temp table buh_dates (ID integer primary key, D date) on commit drop;
  end if;
  truncate buh_dates;
end
$$;

-- The step of an insert statement: the closed-period refusal and the account check, then the postings.
create function public.UNachPlat_Ins_Buh(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
declare
  v_ids integer[];
  v_bad text;
begin
  v_resstr := 'Процедура UNachPlat_Ins_Buh успешно выполнена';
  if not v_run or not core.BuhPostingOn() or to_regclass('pg_temp.inserted_unachplat') is null then
    return;
  end if;
  v_ids := array(select i.ID from INSERTED_UnachPlat i);
  if exists (select 1 from INSERTED_UnachPlat i
              where exists (select 1 from BuhBlock b where b.SpKBK_ID = i.SpKBK_ID and b.Dat::date >= current_date)) then
    raise exception 'Ошибка! Нельзя добавить начисление/платеж, так как текущая дата приходится на закрытый период бухгалтерской задолженности';
  end if;
  -- only rows of a posted register are checked and posted; a statement of none plans nothing more: a run
  -- that inserts its rows one by one (the distribution of a statement) comes here for each, and the
  -- check and the postings' inserts are planned anew at every call, dearer than the row's own insert
  v_ids := array(select r.ID from core.BuhPostedRows(v_ids) r);
  if cardinality(v_ids) = 0 then
    return;
  end if;
  select left(t.Name, 64) into v_bad
    from core.BuhPostedRows(v_ids) r
    join SpUNPType t on t.ID = r.SpUNPType_ID
    left join buhSpTrans k on k.ID = core.BuhTypeKind(r.SpUNPReestr_ID, r.SpUNPType_ID)
   where k.ID is null or k.DT_ID is null or k.KT_ID is null
   limit 1;
  if found then
    raise exception 'Ошибка! Не указана корреспонденция счетов. Обратитесь к администратору системы. Наименование операции: %',
      coalesce(v_bad, '');
  end if;
  perform core.BuhMakePostings(v_ids, true);
end
$$;

-- The step of an update statement: the changed rows' open postings are made again from their new
-- values, and what lies closed is reversed.
create function public.UNachPlat_Upd_Buh(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
declare
  v_ids integer[];
begin
  v_resstr := 'Процедура UNachPlat_Upd_Buh успешно выполнена';
  if not v_run or not core.BuhPostingOn() or to_regclass('pg_temp.inserted_unachplat_upd') is null
     or to_regclass('pg_temp.deleted_unachplat_upd') is null then
    return;
  end if;
  v_ids := core.BuhTouched(array(select i.ID from INSERTED_UnachPlat_Upd i
                                 union select d.ID from DELETED_UnachPlat_Upd d));
  if cardinality(v_ids) = 0 then
    return;
  end if;
  perform core.BuhDropOpen(v_ids);
  perform core.BuhDatesTable();
  insert into buh_dates
  select n.ID, (case when n.UPPJournal_ID is null then coalesce(n.DatNach, n.Dat) else coalesce(j.DatePost, n.Dat) end)::date
    from UNachPlat n left join UppJournal j on j.ID = n.UPPJournal_ID
   where n.ID = any (v_ids);
  perform core.BuhReverseClosed(v_ids, true);
  perform core.BuhMakePostings(v_ids, false);
end
$$;

-- The posting steps of a delete statement, over the deleted rows (old values).
create function core.BuhDeleted() returns void
  language plpgsql
as $$
declare
  v_ids integer[];
  v_keys integer[];
begin
  if not core.BuhPostingOn() or to_regclass('pg_temp.deleted_unachplat') is null then
    return;
  end if;
  v_ids := array(select d.ID from DELETED_UnachPlat d
                   join SpUNPReestr g on g.ID = d.SpUNPReestr_ID and g.BuhEnabled = 'Y'
                  where coalesce(d.Arenda_ID, 0) >= 0);
  if cardinality(v_ids) = 0 then
    return;
  end if;
  perform core.BuhDropOpen(v_ids);
  perform core.BuhDatesTable();
  insert into buh_dates
  select d.ID, (case when d.UPPJournal_ID is null then d.Dat else coalesce(j.DatePost, d.Dat) end)::date
    from DELETED_UnachPlat d left join UppJournal j on j.ID = d.UPPJournal_ID
   where d.ID = any (v_ids)
  on conflict do nothing;
  perform core.BuhReverseClosed(v_ids, false);
  -- the open postings of the rows and of their documents, one per group
  v_keys := array(select unnest(v_ids)
                   union select d.UPPJournal_ID from DELETED_UnachPlat d where d.ID = any (v_ids) and d.UPPJournal_ID is not null);
  delete from buhTrans b where b.Key_ID = any (v_keys) and b.SpUNPState_ID = 13
     and b.Dat::date > core.PpKbkBlockDat(b.SpKBK_ID);
  update buhTrans b set SpUNPState_ID = 13 where b.Key_ID = any (v_keys) and b.SpUNPState_ID = 2
     and b.Dat::date > core.PpKbkBlockDat(b.SpKBK_ID);
  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Docs_ID, SpKBK_ID, Subj_ID, Arenda_ID, Obj_ID,
                        DT_ID, KT_ID, buhSpTrans_ID, Name, Summa, Dat, IsStorn, SpPlatState_ID, DatIsp, LastAccess)
  select gen.GetGenValue('buhTrans'), g.Key_ID, 2, g.SpUNPReestr_ID, g.Docs_ID, g.SpKBK_ID, g.Subj_ID, g.Arenda_ID,
         g.Obj_ID, t.DT_ID, t.KT_ID, g.buhSpTrans_ID, t.Name, g.Summa, g.Dat, g.IsStorn, g.SpPlatState_ID, g.DatIsp, now()
    from (select b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID, b.SpUNPReestr_ID,
                 b.Dat, b.SpPlatState_ID, b.DatIsp, max(b.IsStorn) as IsStorn, sum(b.Summa) as Summa
            from buhTrans b
           where b.Key_ID = any (v_keys) and b.SpUNPState_ID = 13
           group by b.Key_ID, b.SpKBK_ID, b.buhSpTrans_ID, b.Subj_ID, b.Arenda_ID, b.Obj_ID, b.Docs_ID,
                    b.SpUNPReestr_ID, b.Dat, b.SpPlatState_ID, b.DatIsp) g
    left join buhSpTrans t on t.ID = g.buhSpTrans_ID
   where g.Summa <> 0;
  delete from buhTrans b where b.Key_ID = any (v_keys) and b.SpUNPState_ID = 13;
end
$$;
