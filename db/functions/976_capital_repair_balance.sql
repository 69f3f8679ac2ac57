-- Capital repair: the debt of a premises on a date, the part of a payment document already carried
-- into contribution rows, the penalty already accrued, whether a premises is in the programme and
-- the dates at which an accrual period splits.

-- The debt on a date (positive: owed). Each premises (with its register, operator and subject)
-- starts from its own latest opening balance not after the date, and that balance is counted; a
-- balance of another premises does not cut this one's rows. A payment counts on its document's
-- "on date" when it has one. Only rows in force (state 2) count. V_Regim is kept for the callers.
create function public.krGetDolgOnDatEx(V_krSpReestr_ID integer, V_Obj_ID integer, V_krSpSubj_ID integer,
                                        V_Subj_ID integer, V_Dat timestamp, V_ForNach_ID integer, V_Regim integer)
  returns numeric(18,2)
  language plpgsql stable
as $$
declare
  p_dat date := coalesce(V_Dat::date, current_date);
  p_reestr integer := coalesce(V_krSpReestr_ID, 0);
  p_obj integer := coalesce(V_Obj_ID, 0);
  p_oper integer := coalesce(V_krSpSubj_ID, 0);
  p_subj integer := V_Subj_ID;
  p_res numeric(18,2);
begin
  if p_subj is null then
    p_subj := coalesce((select s.Subj_ID from krSpSubj s where s.ID = p_oper), 0);
  end if;
  with rows as (
    select n.Obj_ID, n.krSpReestr_ID, coalesce(n.krSpSubj_ID, 0) as Oper, coalesce(n.Subj_ID, 0) as Subj,
           t.SpMainNPType_ID as MainType, coalesce(j.OnDat, n.Dat)::date as EffDat,
           coalesce(n.Summa, 0) + coalesce(n.AddSumma, 0) as Amount
      from krNachPlat n
      join krSpNPType t on t.ID = n.krSpNPType_ID
      left join krppJournal j on j.ID = n.krppJournal_ID
     where t.ForNach_ID = V_ForNach_ID and t.SpMainNPType_ID in (1, 2, 20)
       and n.SpUnpState_id = 2
       and (p_reestr = 0 or n.krSpReestr_ID = p_reestr)
       and (p_obj = 0 or n.Obj_ID = p_obj)
       and (p_subj = 0 or n.Subj_ID = p_subj)
       and (p_oper = 0 or n.krSpSubj_ID = p_oper)
       and coalesce(j.OnDat, n.Dat)::date <= p_dat),
  starts as (
    select Obj_ID, krSpReestr_ID, Oper, Subj, max(EffDat) as StartDat
      from rows where MainType = 20
     group by Obj_ID, krSpReestr_ID, Oper, Subj)
  select sum(case when r.MainType = 2 then -r.Amount else r.Amount end)
    into p_res
    from rows r
    left join starts s on s.Obj_ID is not distinct from r.Obj_ID and s.krSpReestr_ID is not distinct from r.krSpReestr_ID
                      and s.Oper = r.Oper and s.Subj = r.Subj
   where r.EffDat >= coalesce(s.StartDat, date '1900-01-01')
     and (r.MainType <> 20 or r.EffDat = s.StartDat);
  return coalesce(p_res, 0)::numeric(18,2);
end
$$;

-- The contribution debt (family 11) on a date; 0 when nothing is owed.
create function public.krGetDolgOnDat(V_krSpReestr_ID integer, V_Obj_ID integer, V_krSpSubj_ID integer,
                                      V_Subj_ID integer, V_Dat timestamp)
  returns numeric
  language sql stable
as $$
  select coalesce(krGetDolgOnDatEx(V_krSpReestr_ID, V_Obj_ID, V_krSpSubj_ID, V_Subj_ID, V_Dat, 11, 0), 0)
$$;

-- The part of a payment document already carried into contribution rows in force.
create function public.krGetPSum(V_krPPJournal_ID integer)
  returns numeric
  language sql stable
as $$
  select coalesce(sum(Summa), 0) from krNachPlat where krppJournal_ID = V_krPPJournal_ID and SpUnpState_id = 2
$$;

-- The penalty of a type already accrued for a premises in a window of dates.
create function public.krGetPredPenjaSum(V_krSpReestr_ID integer, V_krSpSubj_ID integer, V_Obj_ID integer,
                                         V_StartDat timestamp, V_RDat timestamp, V_SpUNPState_ID integer,
                                         V_krSpNPType_ID integer)
  returns numeric(18,2)
  language sql stable
as $$
  select coalesce(sum(Summa), 0)::numeric(18,2)
    from krNachPlat
   where krSpReestr_ID = V_krSpReestr_ID and krSpSubj_ID = V_krSpSubj_ID and Obj_ID = V_Obj_ID
     and krSpNPType_ID = V_krSpNPType_ID
     and (SpUnpState_id = 2 or SpUnpState_id = V_SpUNPState_ID)
     and Dat between V_StartDat and V_RDat
$$;

-- Whether the premises is in the capital-repair programme in a period (1 yes, 0 no): an operator
-- row of its own or of its building crosses the period, the premises lives in it (a premises
-- closed without an end date never does), and for a treasury-only register the treasury owns it.
-- An integer, so that the filters can compare it with 1.
create function public.krIsKapRemont(v_obj_id integer, v_krspreestr_id integer, v_krspsubj_id integer,
                                     v_begdat timestamp, v_enddat timestamp)
  returns integer
  language plpgsql stable
as $$
declare
  b timestamp := coalesce(v_begdat, to_date(GetConst('StartKpRemontDat', '20141201'), 'YYYYMMDD')::timestamp);
  e timestamp := coalesce(v_enddat, timestamp '2079-01-01');
  kazna integer := coalesce(nullif(GetConst('Kazna_ID', '-1'), '')::integer, -1);
begin
  return case when exists (
    select 1
      from syskrObjView k
      join krSpReestr r on r.ID = k.krSpReestr_ID
      join Appart a on a.ID = k.Obj_ID
     where k.Obj_ID = v_obj_id
       and (coalesce(v_krspreestr_id, 0) = 0 or k.krSpReestr_ID = v_krspreestr_id)
       and (coalesce(v_krspsubj_id, 0) = 0 or k.krSpSubj_ID = v_krspsubj_id)
       and coalesce(k.BegDat, timestamp '1900-01-01') <= e and coalesce(k.EndDat, timestamp '2079-01-01') >= b
       and a.SpState_ID in (2, 21, 3)
       and a.SpReestr_ID is distinct from 61
       and coalesce(a.BegDat, timestamp '1900-01-01') <= e
       and case when a.EndDat is not null then a.EndDat
                when a.SpState_ID = 3 then timestamp '1900-01-01'
                else timestamp '2079-01-01' end >= b
       and (coalesce(r.KaznaOnly, 'N') <> 'Y' or exists (
             select 1 from Owners o
              where o.Key_ID = a.ID and o.SpOwnerType_ID = 1 and o.SpOwner_ID = kazna
                and coalesce(o.BegDat, timestamp '1900-01-01') <= e and coalesce(o.EndDat, timestamp '2079-01-01') >= b)))
  then 1 else 0 end;
end
$$;

-- The dates at which an accrual period of a premises splits: (date, 0, 1) starts a part and
-- (date, 1, 0) ends one. Boundaries come from the period itself, the operator's first fixing, the
-- area changes, inclusions and exclusions of the fixings counted by the actual date, the periods of
-- the rate coefficient and the premises' individual rates of the latest counted fixing.
create function public.krSPeriodDatList(v_krspreestr_id integer, v_krspsubj_id integer, v_obj_id integer,
                                        v_begdat timestamp, v_enddat timestamp, v_spkoef_id integer,
                                        v_actualdat timestamp)
  returns table (Dat timestamp, RBeg integer, REnd integer)
  language sql stable
as $$
  with p as (select v_begdat as b, v_enddat as e, coalesce(v_actualdat, v_enddat) as a),
  counted as (
    select o.* from krFixOper o, p
     where o.krSpReestr_ID = v_krspreestr_id and o.krSpSubj_ID = v_krspsubj_id and coalesce(o.IsDel, 'N') <> 'Y'
       and coalesce(o.EndDat, timestamp '2079-01-01') <= p.a),
  firstfix as (
    select o.* from krFixOper o, p
     where o.krSpReestr_ID = v_krspreestr_id and o.krSpSubj_ID = v_krspsubj_id and coalesce(o.IsDel, 'N') <> 'Y'
       and o.krFixOper_ID_Pred is null
       and exists (select 1 from krFixOper s
                    where s.krFixOper_ID_Pred = o.ID and coalesce(s.IsDel, 'N') <> 'Y'
                      and coalesce(s.EndDat, timestamp '2079-01-01') <= p.a)),
  lastfix as (select ID from counted order by coalesce(EndDat, timestamp '2079-01-01') desc, ID desc limit 1)
  select distinct x.Dat, x.RBeg, x.REnd from (
    select p.b as Dat, 0 as RBeg, 1 as REnd from p
    union all
    select p.e, 1, 0 from p
    union all
    select greatest(coalesce(f.krstartdat, timestamp '2014-12-01'), p.b), 0, 1
      from krFix f join firstfix o on o.ID = f.krFixOper_ID, p
     where f.Obj_ID = v_obj_id
       and coalesce(f.krstartdat, timestamp '2014-12-01') <= p.e and coalesce(f.krfinishdat, timestamp '2079-01-01') >= p.b
    union all
    select greatest(coalesce(f.S_BegDat, timestamp '1900-01-01'), p.b), 0, 1
      from krFix f join firstfix o on o.ID = f.krFixOper_ID, p
     where f.Obj_ID = v_obj_id
       and coalesce(f.S_BegDat, timestamp '1900-01-01') <= p.e and coalesce(f.S_EndDat, timestamp '2079-01-01') >= p.b
    union all
    select greatest(c.S_BegDat, p.b), 0, 1
      from krChangeS c join counted o on o.ID = c.krFixOper_ID, p
     where c.Obj_ID = v_obj_id and c.S_BegDat <= p.e and coalesce(c.S_EndDat, timestamp '2079-01-01') >= p.b
    union all
    select least(case when c.S_EndDat > coalesce(o.EndDat, timestamp '2079-01-01') then timestamp '2079-01-01'
                      else coalesce(c.S_EndDat, timestamp '2079-01-01') end, p.e), 1, 0
      from krChangeS c join counted o on o.ID = c.krFixOper_ID, p
     where c.Obj_ID = v_obj_id and c.S_BegDat <= p.e and coalesce(c.S_EndDat, timestamp '2079-01-01') >= p.b
    union all
    select greatest(coalesce(c.krBegDat, timestamp '2014-12-01'), p.b), 0, 1
      from krChangeIn c join counted o on o.ID = c.krFixOper_ID, p
     where c.Obj_ID = v_obj_id
       and coalesce(c.krBegDat, timestamp '2014-12-01') <= p.e and coalesce(c.krEndDat, timestamp '2079-01-01') >= p.b
    union all
    select least(coalesce(c.krEndDat, timestamp '1900-01-01'), p.e), 1, 0
      from krChangeOut c join counted o on o.ID = c.krFixOper_ID, p
     where c.Obj_ID = v_obj_id and coalesce(c.krEndDat, timestamp '1900-01-01') >= p.b
    union all
    select greatest(k.BegDat, p.b), 0, 1
      from SpKoefK k, p
     where k.Sp_ID = v_spkoef_id and coalesce(k.BegDat, timestamp '1900-01-01') <= p.e
       and coalesce(k.EndDat, timestamp '2079-01-01') >= p.b and k.BegDat is not null
    union all
    select least(k.EndDat, p.e), 1, 0
      from SpKoefK k, p
     where k.Sp_ID = v_spkoef_id and coalesce(k.BegDat, timestamp '1900-01-01') <= p.e
       and coalesce(k.EndDat, timestamp '2079-01-01') >= p.b and k.EndDat is not null
    union all
    select greatest(s.BegDat, p.b), 0, 1
      from krFixStavka s join lastfix l on l.ID = s.krFixOper_ID, p
     where s.Obj_ID = v_obj_id and s.BegDat <= p.e and coalesce(s.EndDat, timestamp '2079-01-01') >= p.b
    union all
    select least(s.EndDat, p.e), 1, 0
      from krFixStavka s join lastfix l on l.ID = s.krFixOper_ID, p
     where s.Obj_ID = v_obj_id and s.BegDat <= p.e and coalesce(s.EndDat, timestamp '2079-01-01') >= p.b
       and s.EndDat is not null) x
  order by 1, 2, 3
$$;
