-- Capital repair: the postings of a contribution row written or changed by hand, with bookkeeping
-- on. The row's kind names its posting kind (the same key); a row in force (state 2) is held in the
-- books by its sum and recalculation, any other by nothing. A posting never lands in a closed period:
-- what the row should hold beyond what the books hold is posted after the block date (on the row's
-- date when that is later), and the open postings are first taken back so that they are written once.

create function core.krBuhBlockDate(v_krspreestr_id integer, v_krspsubj_id integer) returns timestamp
  language sql stable
as $$
  select coalesce(max(Dat), timestamp '1900-01-01') from krBuhBlock
   where coalesce(IsDel, 'N') <> 'Y'
     and coalesce(krSpSubj_ID, 0) in (0, coalesce(v_krspsubj_id, 0))
     and coalesce(krSpReestr_ID, 0) in (0, coalesce(v_krspreestr_id, 0))
$$;

create function public.krNachPlat_Upd_Buh(v_id integer, v_user_id integer default null) returns void
  language plpgsql
as $$
declare
  n krNachPlat%rowtype;
  t krBuhSpTrans%rowtype;
  block timestamp;
  held numeric;
  target numeric;
begin
  if not coalesce((select krBuhEnabled from Triggers order by ID limit 1), false) then
    return;
  end if;
  select * into n from krNachPlat where ID = v_id;
  if not found then
    return;
  end if;
  select * into t from krBuhSpTrans where ID = n.krSpNPType_ID;
  if not found then
    return;
  end if;
  block := core.krBuhBlockDate(n.krSpReestr_ID, n.krSpSubj_ID);
  delete from krBuhTrans where Key_ID = v_id and Dat > block and coalesce(IsDel, 'N') <> 'Y';
  select coalesce(sum(b.Summa * coalesce(s.SumSign, 1)), 0) into held
    from krBuhTrans b left join krBuhSpTrans s on s.ID = b.krBuhSpTrans_ID
   where b.Key_ID = v_id and coalesce(b.IsDel, 'N') <> 'Y';
  target := case when n.SpUnpState_id = 2 then (coalesce(n.Summa, 0) + coalesce(n.AddSumma, 0)) * coalesce(t.SumSign, 1)
                 else 0 end;
  if abs(target - held) <= 0.009 then
    return;
  end if;
  insert into krBuhTrans (ID, Key_ID, krSpReestr_ID, krSpSubj_ID, SpUNPState_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID,
                          Obj_ID, Name, IsStorn, krBuhSpTrans_ID, AddUser_ID, AddDat, LastAccess)
  values (gen.GetGenValue('krBuhTrans'), v_id, n.krSpReestr_ID, n.krSpSubj_ID, 2, t.DT_ID, t.KT_ID,
          (target - held) * coalesce(t.SumSign, 1), greatest(coalesce(n.Dat, current_date), block + interval '1 day'),
          n.Subj_ID, n.Obj_ID, t.Name, 'N', t.ID, coalesce(v_user_id, n.ChangeUser_ID, n.AddUser_ID), now(), now());
end
$$;

-- A new row has no postings yet: its first is the whole of what it holds.
create function public.krNachPlat_Ins_Buh(v_id integer, v_user_id integer default null) returns void
  language sql
as $$
  select public.krNachPlat_Upd_Buh(v_id, v_user_id)
$$;
