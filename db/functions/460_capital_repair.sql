-- Capital repair: the writers of contribution rows and of the programme of an object, and the
-- padding of flat numbers the contribution list sorts by.

-- The text left-padded with zeros to the length; a longer text stays as it is, null stays null.
create function public.AddZeroChar(v_str varchar, v_len integer) returns varchar
  language sql immutable
as $$
  select case when length(v_str) >= v_len then v_str else lpad(v_str, v_len, '0') end
$$;

-- Deleting a contribution row with bookkeeping on: its postings after the closed date go; what the
-- closed period still holds is reversed by a storno posting of today and the row stays, struck out
-- (state 3), so the closed books keep their figures. Without postings left the row goes.
create function core.krNachPlatDelete(v_id integer) returns void
  language plpgsql
as $$
declare
  n krNachPlat%rowtype;
  block timestamp;
  held numeric;
  last krBuhTrans%rowtype;
begin
  select * into n from krNachPlat where ID = v_id;
  if not found then
    return;
  end if;
  if not coalesce((select krBuhEnabled from Triggers order by ID limit 1), false)
     or not exists (select 1 from krBuhTrans where Key_ID = v_id and coalesce(IsDel, 'N') <> 'Y') then
    delete from krNachPlat where ID = v_id;
    return;
  end if;
  select coalesce(max(Dat), timestamp '1900-01-01') into block
    from krBuhBlock
   where coalesce(IsDel, 'N') <> 'Y'
     and coalesce(krSpSubj_ID, 0) in (0, coalesce(n.krSpSubj_ID, 0))
     and coalesce(krSpReestr_ID, 0) in (0, coalesce(n.krSpReestr_ID, 0));
  delete from krBuhTrans where Key_ID = v_id and Dat > block;
  select coalesce(sum(b.Summa * coalesce(t.SumSign, 1)), 0) into held
    from krBuhTrans b left join krBuhSpTrans t on t.ID = b.krBuhSpTrans_ID
   where b.Key_ID = v_id and coalesce(b.IsDel, 'N') <> 'Y';
  if abs(held) > 0.009 then
    select * into last from krBuhTrans where Key_ID = v_id and coalesce(IsDel, 'N') <> 'Y' order by Dat desc, ID desc limit 1;
    last.ID := gen.GetGenValue('krBuhTrans');
    last.Summa := -last.Summa;
    last.Dat := current_date;
    last.Name := 'Сторнирование ' || coalesce((select Name from krBuhSpTrans where ID = last.krBuhSpTrans_ID), '');
    last.IsStorn := 'Y';
    last.AddDat := now();
    last.LastAccess := now();
    insert into krBuhTrans select last.*;
    update krNachPlat set SpUnpState_id = 3, ChangeDat = now(), LastAccess = now() where ID = v_id;
  else
    delete from krNachPlat where ID = v_id;
  end if;
end
$$;

-- One contribution or payment row: 1 insert, 2 change, 3 delete. A row entered by hand starts in
-- force (state 2); the operation, later states and document of a row belong to the automatic runs
-- and are not written here. With bookkeeping on the written row's postings follow it.
create function public.updkrNachPlat(v_updatekind integer, v_id integer, v_obj_id integer, v_subj_id integer,
                                     v_krspreestr_id integer, v_krspsubj_id integer, v_krspnptype_id integer,
                                     v_spperiod_id integer, v_god integer, v_dat timestamp, v_summa numeric,
                                     v_summaprim varchar, v_addsumma numeric, v_addsummaprim varchar,
                                     v_krppjournal_id integer, v_ismanual varchar, v_isblocked varchar,
                                     v_prim varchar, v_adduser_id integer, v_changeuser_id integer,
                                     v_lastaccess timestamp)
  returns integer
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    if coalesce(v_id, 0) <= 0 then
      v_id := gen.GetGenValue('krNachPlat');
    end if;
    insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat,
                            Summa, SummaPrim, AddSumma, AddSummaPrim, krppJournal_ID, IsManual, IsBlocked, Prim,
                            AddUser_ID, AddDat, ChangeUser_ID, ChangeDat, LastAccess, SpUnpState_id)
    values (v_id, v_obj_id, v_subj_id, v_krspreestr_id, v_krspsubj_id, v_krspnptype_id, v_spperiod_id, v_god, v_dat,
            v_summa, v_summaprim, v_addsumma, v_addsummaprim, v_krppjournal_id, v_ismanual, v_isblocked, v_prim,
            v_adduser_id, now(), v_changeuser_id, now(), now(), 2);
    perform public.krNachPlat_Ins_Buh(v_id, v_adduser_id);
  elsif v_updatekind = 2 then
    update krNachPlat
       set Obj_ID = v_obj_id, Subj_ID = v_subj_id, krSpReestr_ID = v_krspreestr_id, krSpSubj_ID = v_krspsubj_id,
           krSpNPType_ID = v_krspnptype_id, SpPeriod_ID = v_spperiod_id, God = v_god, Dat = v_dat,
           Summa = v_summa, SummaPrim = v_summaprim, AddSumma = v_addsumma, AddSummaPrim = v_addsummaprim,
           krppJournal_ID = v_krppjournal_id, IsManual = v_ismanual, IsBlocked = v_isblocked, Prim = v_prim,
           ChangeUser_ID = v_changeuser_id, ChangeDat = now(), LastAccess = now()
     where ID = v_id;
    perform public.krNachPlat_Upd_Buh(v_id, v_changeuser_id);
  elsif v_updatekind = 3 then
    perform core.krNachPlatDelete(v_id);
  else
    raise exception 'Неизвестный вид изменения начисления: %', v_updatekind;
  end if;
  return v_id;
end
$$;

-- One row of the capital-repair programme of an object: 1 insert, 2 change, 3 delete.
create function public.updkrObj(v_updatekind integer, v_id integer, v_obj_id integer, v_krspreestr_id integer,
                                v_krspsubj_id integer, v_docs_id integer, v_begdat timestamp, v_enddat timestamp,
                                v_changeuser_id integer, v_lastaccess timestamp, v_account varchar)
  returns integer
  language plpgsql
as $$
begin
  if v_updatekind = 1 then
    if coalesce(v_id, 0) <= 0 then
      v_id := gen.GetGenValue('krObj');
    end if;
    insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, Docs_ID, BegDat, EndDat, ChangeUser_ID, ChangeDat,
                       LastAccess, Account)
    values (v_id, v_obj_id, v_krspreestr_id, v_krspsubj_id, v_docs_id, v_begdat, v_enddat, v_changeuser_id, now(),
            now(), v_account);
  elsif v_updatekind = 2 then
    update krObj
       set Obj_ID = v_obj_id, krSpReestr_ID = v_krspreestr_id, krSpSubj_ID = v_krspsubj_id, Docs_ID = v_docs_id,
           BegDat = v_begdat, EndDat = v_enddat, ChangeUser_ID = v_changeuser_id, Account = v_account,
           ChangeDat = now(), LastAccess = now()
     where ID = v_id;
  elsif v_updatekind = 3 then
    delete from krObj where ID = v_id;
  else
    raise exception 'Неизвестный вид изменения программы капитального ремонта: %', v_updatekind;
  end if;
  return v_id;
end
$$;
