-- Income of future periods: the rent that the current leases will still bring until their end, booked
-- on a date as postings of the future-income kinds (accounting line 401.40), reversing what was booked
-- before. The sums are computed for all contracts at once; the one-contract function uses the same core.

-- The annual sum A spread from R to E over a scheme of n payment periods a year (F "Y": a part of a
-- period counts by the period's days, else by the year's). Each term is rounded to 4 decimals, the
-- whole to 2; another number of periods, a missing F where one is needed or an end before the start
-- give no sum.
create function core.FutureSumFormula(v_a numeric, v_n integer, v_f varchar, v_r date, v_e date) returns numeric
  language plpgsql immutable
as $$
declare
  v_w integer := extract(year from v_e)::integer - 1 - extract(year from v_r)::integer;
  v_yr numeric := extract(doy from (date_trunc('year', v_r) + interval '1 year - 1 day'))::numeric;
  v_ye numeric := extract(doy from (date_trunc('year', v_e) + interval '1 year - 1 day'))::numeric;
  v_len integer := case v_n when 2 then 6 when 4 then 3 when 12 then 1 end;
  v_ps date;   -- start of R's period
  v_pe date;   -- end of R's period
  v_qs date;   -- start of E's period
  v_qe date;   -- end of E's period
  v_head numeric;
  v_tail numeric;
  v_mid numeric;
  v_part numeric;
begin
  if v_a is null or v_r is null or v_e is null or v_e < v_r then
    return 0;
  end if;
  if coalesce(v_n, 0) in (0, 1) then
    v_head := case when v_r = date_trunc('year', v_r)::date then v_a
                   else round(v_a * ((date_trunc('year', v_r) + interval '1 year - 1 day')::date - v_r + 1) / v_yr, 4) end;
    v_tail := case when v_e = (date_trunc('year', v_e) + interval '1 year - 1 day')::date then v_a
                   else round(v_a * (v_e - date_trunc('year', v_e)::date + 1) / v_ye, 4) end;
    return round(v_head + round(v_a * v_w, 4) + v_tail, 2);
  end if;
  if v_len is null or v_f is null then
    return 0;
  end if;
  v_part := round(v_a / v_n, 4);
  v_ps := (date_trunc('year', v_r) + make_interval(months => ((extract(month from v_r)::integer - 1) / v_len) * v_len))::date;
  v_pe := (v_ps + make_interval(months => v_len) - interval '1 day')::date;
  v_qs := (date_trunc('year', v_e) + make_interval(months => ((extract(month from v_e)::integer - 1) / v_len) * v_len))::date;
  v_qe := (v_qs + make_interval(months => v_len) - interval '1 day')::date;
  if v_n = 12 then
    v_head := case when v_f = 'Y' then round(v_a / 12 * (1 - (extract(day from v_r) - 1) / (v_pe - v_ps + 1)), 4)
                   else round(v_a * (v_pe - v_r + 1) / v_yr, 4) end;
    v_tail := case when v_f = 'Y' then round(v_a / 12 * extract(day from v_e) / (v_qe - v_qs + 1), 4)
                   else round(v_a * extract(day from v_e) / v_ye, 4) end;
  else
    v_head := case when v_r = v_ps then v_part
                   when v_f = 'Y' then round(v_a / v_n * (v_pe - v_r + 1) / (v_pe - v_ps + 1), 4)
                   else round(v_a * (v_pe - v_r + 1) / v_yr, 4) end;
    v_tail := case when v_e = v_qe then v_part
                   when v_f = 'Y' then round(v_a / v_n * (v_e - v_qs + 1) / (v_qe - v_qs + 1), 4)
                   else round(v_a * (v_e - v_qs + 1) / v_ye, 4) end;
  end if;
  -- the whole periods after R's and before E's within their years
  v_mid := round(v_a / v_n * (v_n - (extract(month from v_r)::integer - 1) / v_len - 1), 4)
         + round(v_a * v_w, 4)
         + round(v_a / v_n * ((extract(month from v_e)::integer - 1) / v_len), 4);
  return round(v_head + v_mid + v_tail, 2);
end
$$;

-- The future rent of leases: for the contracts of the given ids (all when null) that are main rows of
-- the lease types, current at the date, of the budget code (any when null) and with a payment scheme.
-- With v_fromperiodend the future starts the day after the payment period holding v_rdat, else on
-- v_rdat; the sums row is the one valid on v_sumsdat (the start itself when null).
create function core.FutureLeaseSums(v_rdat timestamp, v_fromperiodend boolean, v_ids integer[],
                                     v_spkbk_id integer, v_sumsdat timestamp, v_socnaim boolean)
  returns table (Arenda_ID integer, IsLand boolean, SpDogType_ID integer, SpKBK_ID integer, SpUNPReestr_ID integer,
                 Summa numeric)
  language sql stable
as $$
  with c as (
    select a.ID, false as IsLand, a.SpArDogType_ID::integer as DogType, a.SpKBK_ID, a.SpState_ID, a.BegDat, a.EndDat,
           a.DeliveryDat, t.ApForYear, t.SpUNPReestr_ID
      from Arenda a
      left join SpArDogType t on t.ID = a.SpArDogType_ID
     where a.ID < 700000000 and (v_ids is null or a.ID = any (v_ids))
       and a.SpArDogType_ID in (113, 160, 164, 165, 166, 185, 159, 161)
    union all
    select a.ID, true, a.SpLArDogType_ID::integer, a.SpKBK_ID, a.SpState_ID, a.BegDat, a.EndDat, a.DeliveryDat,
           t.ApForYear, t.SpUNPReestr_ID
      from LArenda a
      left join SpLArDogType t on t.ID = a.SpLArDogType_ID
     where a.ID >= 700000000 and (v_ids is null or a.ID = any (v_ids))
       and a.SpLArDogType_ID in (114, 125, 157, 158, 167, 168, 175)
  ),
  -- the start of the future
  s as (
    select c.*,
           case when v_fromperiodend then
             (select (make_date(extract(year from v_rdat)::integer, p.EndMes, 1) + interval '1 month')::timestamp
                from UNPThreme u
                join SpUNPThreme m on m.ID = u.SpUNPThreme_ID
                join SpPeriod p on p.SpPeriodType_ID = m.SpPeriodType_ID
               where u.Key_ID = c.ID
                 and v_rdat between coalesce(u.BegDat, timestamp '1900-01-01') and coalesce(u.EndDat, timestamp '2079-01-01')
                 and extract(month from v_rdat) between p.BegMes and p.EndMes
               order by u.BegDat desc nulls last, u.ID desc, p.BegMes
               limit 1)
           else v_rdat end as R
      from c
     where c.SpState_ID in (2, 21)
       and (v_spkbk_id is null or c.SpKBK_ID = v_spkbk_id)
       and (v_socnaim or c.DogType not in (159, 161))
       and (not v_fromperiodend or coalesce(c.BegDat, timestamp '1900-01-01') <= v_rdat)
  ),
  k as (
    select s.*, sch.N, sch.F, sm.ArLgotSum, sm.PlanEndDat
      from s
      cross join lateral (
        select (select count(*) from SpPeriod p where p.SpPeriodType_ID = m.SpPeriodType_ID)::integer as N,
               coalesce(pt.IsExcreteFullPeriod, case when s.IsLand then null else 'N' end) as F
          from UNPThreme u
          join SpUNPThreme m on m.ID = u.SpUNPThreme_ID
          left join SpPeriodType pt on pt.ID = m.SpPeriodType_ID
         where u.Key_ID = s.ID
           and s.R between coalesce(u.BegDat, timestamp '1900-01-01') and coalesce(u.EndDat, timestamp '2079-01-01')
         order by u.BegDat desc nulls last, u.ID desc
         limit 1) sch
      cross join lateral (
        select x.ArLgotSum, x.PlanEndDat
          from (select r.ArLgotSum, r.BegDat, d.PlanEndDat from ArSum r left join Arenda d on d.ID = r.Arenda_ID
                 where not s.IsLand and r.Key_ID = s.ID
                   and coalesce(v_sumsdat, s.R) between coalesce(r.BegDat, timestamp '1900-01-01')
                                                    and coalesce(r.EndDat, timestamp '2079-01-01')
                union all
                select r.ArLgotSum, r.BegDat, d.PlanEndDat from LArSum r left join LArenda d on d.ID = r.Arenda_ID
                 where s.IsLand and r.Key_ID = s.ID
                   and coalesce(v_sumsdat, s.R) between coalesce(r.BegDat, timestamp '1900-01-01')
                                                    and coalesce(r.EndDat, timestamp '2079-01-01')) x
         order by x.BegDat desc nulls last
         limit 1) sm
     where s.R is not null
       and s.R between coalesce(s.BegDat, timestamp '1900-01-01') and coalesce(s.EndDat, timestamp '2079-01-01')
  )
  select k.ID, k.IsLand, k.DogType, k.SpKBK_ID, k.SpUNPReestr_ID,
         core.FutureSumFormula(k.ArLgotSum * case when k.ApForYear = 'Y' then 1 else k.N end, k.N, k.F, k.R::date,
           (case when (k.EndDat is null and k.PlanEndDat is null) or (k.EndDat is null and k.PlanEndDat < k.R)
                 then k.R + interval '3 years' - interval '1 day'
                 else GetDogEndDat(coalesce(k.EndDat, k.PlanEndDat)) end)::date)
    from k
$$;

-- The average annual rent per unit of area of the leases current on a date.
create function public.Buh_BP_AVGSum_PerAVGS(v_rdat timestamp) returns numeric
  language sql stable
as $$
  with c as (
    select a.ID, false as IsLand, t.ApForYear from Arenda a join SpArDogType t on t.ID = a.SpArDogType_ID
     where a.ID < 700000000 and a.SpArDogType_ID in (113, 153, 164, 165, 166) and a.SpState_ID in (2, 21)
       and (a.Main_ID is null or a.Main_ID = a.ID)
       and v_rdat between coalesce(a.BegDat, timestamp '1900-01-01')
                      and coalesce(a.EndDat, a.PlanEndDat, timestamp '2079-01-01')
    union all
    select a.ID, true, t.ApForYear from LArenda a join SpLArDogType t on t.ID = a.SpLArDogType_ID
     where a.ID >= 700000000 and a.SpLArDogType_ID in (128, 148, 152, 157, 158, 167, 168, 175) and a.SpState_ID in (2, 21)
       and (a.Main_ID is null or a.Main_ID = a.ID)
       and v_rdat between coalesce(a.BegDat, timestamp '1900-01-01')
                      and coalesce(a.EndDat, a.PlanEndDat, timestamp '2079-01-01')
  ),
  cs as (
    select c.*, sch.N,
           (select x.ArLgotSum from (select r.ArLgotSum, r.BegDat, r.EndDat from ArSum r where not c.IsLand and r.Key_ID = c.ID
                                      union all
                                      select r.ArLgotSum, r.BegDat, r.EndDat from LArSum r where c.IsLand and r.Key_ID = c.ID) x
             where v_rdat between coalesce(x.BegDat, timestamp '1900-01-01') and coalesce(x.EndDat, timestamp '2079-01-01')
             order by x.BegDat desc nulls last limit 1) as ArLgotSum
      from c
      cross join lateral (
        select (select count(*) from SpPeriod p where p.SpPeriodType_ID = m.SpPeriodType_ID)::integer as N
          from UNPThreme u join SpUNPThreme m on m.ID = u.SpUNPThreme_ID
         where u.Key_ID = c.ID
           and v_rdat between coalesce(u.BegDat, timestamp '1900-01-01') and coalesce(u.EndDat, timestamp '2079-01-01')
         order by u.BegDat desc nulls last limit 1) sch
  ),
  rent as (
    select coalesce(sum(cs.ArLgotSum * case when cs.ApForYear = 'Y' then 1 else cs.N end), 0) as V from cs
  ),
  area as (
    select coalesce(sum(
             (select k.Val from (select q.Val, q.BegDat, q.EndDat from Koef q
                                  where not cs.IsLand and q.Key_ID = r.Obj_ID and q.SpKoef_ID = 1 and q.ArObj_ID is null
                                    and coalesce(q.IsDel, 'N') <> 'Y'
                                 union all
                                 select q.Val, q.BegDat, q.EndDat from LKoef q
                                  where cs.IsLand and q.Key_ID = r.Obj_ID and q.SpKoef_ID = 1 and q.ArObj_ID is null
                                    and coalesce(q.IsDel, 'N') <> 'Y') k
               where v_rdat between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
               order by k.BegDat desc nulls last limit 1)
             * coalesce(dl.Dolja_UP / nullif(dl.Dolja_Down, 0), 1)), 0) as S
      from cs
      join ArObj r on r.Key_ID = cs.ID and coalesce(r.FromTo, false) = false and coalesce(r.IsDel, 'N') <> 'Y'
                  and v_rdat between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')
      left join lateral (select d.Dolja_UP, d.Dolja_Down from ArObj_Dolja d
                          where d.Key_ID = r.ID
                            and v_rdat between coalesce(d.BegDat, timestamp '1900-01-01') and coalesce(d.EndDat, timestamp '2079-01-01')
                          order by d.BegDat desc nulls last limit 1) dl on true
     where cs.ArLgotSum is not null
  )
  select round(rent.V / case when area.S = 0 then 1 else area.S end, 2)::numeric(18, 2) from rent, area
$$;

-- The cached average rate, computed anew when older than the start of yesterday.
create function core.FutureAvgRate(v_rdat timestamp) returns numeric
  language plpgsql
as $$
declare
  c record;
  v_val numeric;
begin
  select k.ID, k.Val, k.LastAccess into c from Const k where lower(k.WorkName) = lower('Buh_BP_AVGSum_PerAVGS')
   order by k.ID limit 1;
  if c.ID is not null and c.LastAccess >= current_date - 1 and c.Val ~ '^-?[0-9]+(\.[0-9]+)?$' then
    return c.Val::numeric;
  end if;
  v_val := Buh_BP_AVGSum_PerAVGS(date_trunc('year', coalesce(v_rdat, GetTekDate())));
  if c.ID is null then
    insert into Const (ID, Name, WorkName, Val, LastAccess)
    values (gen.GetGenValue('Const'), 'Средняя арендная плата за единицу площади', 'Buh_BP_AVGSum_PerAVGS',
            v_val::varchar, now());
  else
    update Const set Val = v_val::varchar, LastAccess = now() where ID = c.ID;
  end if;
  return v_val;
end
$$;

create function public.Future_sum_new(v_arenda_id integer, v_begdat timestamp, v_spkbk_id integer, v_rdat timestamp,
                                      v_spardogtype_id integer) returns numeric
  language plpgsql
as $$
declare
  v_r timestamp := coalesce(v_rdat, GetTekDate());
  v_flag boolean := core.FutureSocNaimCharged();
  v_sumsdat timestamp := v_r;
  f record;
  v_e timestamp;
begin
  if v_begdat is not null
     and exists (select 1 from (select r.BegDat, r.EndDat from ArSum r where v_arenda_id < 700000000 and r.Key_ID = v_arenda_id
                                union all
                                select r.BegDat, r.EndDat from LArSum r where v_arenda_id >= 700000000 and r.Key_ID = v_arenda_id) x
                  where v_begdat between coalesce(x.BegDat, timestamp '1900-01-01') and coalesce(x.EndDat, timestamp '2079-01-01')) then
    v_sumsdat := date_trunc('year', v_r);
  end if;

  if v_spardogtype_id in (139, 163, 143) then
    select x.* into f
      from (select a.EndDat, a.PlanEndDat, a.DeliveryDat, r.Obj_ID, false as IsLand from Arenda a
              join ArObj r on r.Key_ID = a.ID and coalesce(r.IsDel, 'N') <> 'Y'
             where a.ID = v_arenda_id and a.SpKBK_ID is not distinct from v_spkbk_id and a.SpState_ID in (2, 21)
               and v_r between coalesce(a.BegDat, timestamp '1900-01-01') and coalesce(a.EndDat, timestamp '2079-01-01')
               and v_r between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')
            union all
            select a.EndDat, a.PlanEndDat, a.DeliveryDat, r.Obj_ID, true from LArenda a
              join ArObj r on r.Key_ID = a.ID and coalesce(r.IsDel, 'N') <> 'Y'
             where a.ID = v_arenda_id and a.SpKBK_ID is not distinct from v_spkbk_id and a.SpState_ID in (2, 21)
               and v_r between coalesce(a.BegDat, timestamp '1900-01-01') and coalesce(a.EndDat, timestamp '2079-01-01')
               and v_r between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')) x
     where exists (select 1 from (select q.BegDat, q.EndDat from Koef q where not x.IsLand and q.Key_ID = x.Obj_ID and q.SpKoef_ID = 1
                                  union all
                                  select q.BegDat, q.EndDat from LKoef q where x.IsLand and q.Key_ID = x.Obj_ID and q.SpKoef_ID = 1) k
                    where v_r between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01'))
     order by x.IsLand desc, x.DeliveryDat desc nulls last
     limit 1;
    if f is null then
      return 0;
    end if;
    v_e := case when (f.EndDat is null and f.PlanEndDat is null) or (f.EndDat is null and f.PlanEndDat < v_r)
                then v_r + interval '3 years' - interval '1 day'
                else GetDogEndDat(coalesce(f.EndDat, f.PlanEndDat)) end;
    return core.FutureSumFormula(
      core.FutureAvgRate(v_r)
        * (select k.Val from (select q.Val, q.BegDat, q.EndDat from Koef q where not f.IsLand and q.Key_ID = f.Obj_ID and q.SpKoef_ID = 1
                              union all
                              select q.Val, q.BegDat, q.EndDat from LKoef q where f.IsLand and q.Key_ID = f.Obj_ID and q.SpKoef_ID = 1) k
            where v_r between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
            order by k.BegDat desc nulls last limit 1),
      1, null, v_r::date, v_e::date);
  end if;
  if v_spardogtype_id in (159, 161) and not v_flag then
    return 0;
  end if;
  return coalesce((select s.Summa from core.FutureLeaseSums(v_r, false, array[v_arenda_id], null, v_sumsdat, true) s
                    where s.SpKBK_ID is not distinct from v_spkbk_id and s.SpDogType_ID = v_spardogtype_id), 0);
end
$$;

-- Whether social and special tenancy is charged: the organisation running the system (constant
-- Velko_ID) is among those the constant BuhSocNaimOrgs names (full names separated by ";").
create function core.FutureSocNaimCharged() returns boolean
  language sql stable
as $$
  select coalesce((select u.FullName is not null
                           and position(';' || lower(trim(u.FullName)) || ';'
                                        in ';' || lower(GetConst('BuhSocNaimOrgs', '')) || ';') > 0
                     from UrFiz u
                    where u.ID::text = trim(GetConst('Velko_ID', ''))), false)
$$;

create function public.Buh_Future_Sum(v_rdat timestamp, v_spkbk_id integer, v_bp varchar, v_socnaim varchar,
                                      v_delbuhopen varchar, v_user_id integer, inout v_res varchar)
  language plpgsql
as $$
declare
  v_all boolean := coalesce(v_spkbk_id, 0) = 0;
  v_kinds integer[] := array(select t.ID from BuhSpTrans t where t.BuhSpMainTrans_ID in (1, 2, 3));
  v_kindprop integer := (select min(t.ID) from BuhSpTrans t where t.BuhSpMainTrans_ID = 1);
  v_kindland integer := (select min(t.ID) from BuhSpTrans t where t.BuhSpMainTrans_ID = 3);
  v_kbktext varchar;
  v_count integer;
  v_velko boolean;
begin
  v_rdat := date_trunc('day', v_rdat);
  select k.KBK into v_kbktext
    from BuhBlock b left join SpKBK k on k.ID = b.SpKBK_ID
   where b.SpKBK_ID not in (100, -1) and b.Dat >= v_rdat and coalesce(b.IsDel, 'N') <> 'Y'
     and (v_all or b.SpKBK_ID = v_spkbk_id)
   order by b.Dat desc, b.ID limit 1;
  if found then
    v_res := 'Проводки не удалось сформировать, поскольку введенная дата находится в закрытом бухгалтерском периоде '
             || '(например, по КБК ' || coalesce(v_kbktext, '') || ')';
    return;
  end if;

  perform core.FutureAvgRate(v_rdat);

  create temporary table if not exists future_closed (SpKBK_ID integer primary key, Dat timestamp) on commit drop;
  truncate future_closed;
  insert into future_closed
  select b.SpKBK_ID, max(b.Dat) from BuhBlock b where coalesce(b.IsDel, 'N') <> 'Y' group by b.SpKBK_ID;

  delete from buhTrans t
   where t.SpUNPState_ID = 2 and t.BuhSpTrans_ID = any (v_kinds) and t.Dat >= v_rdat
     and (v_all or t.SpKBK_ID = v_spkbk_id);
  if v_delbuhopen = 'Y' then
    delete from buhTrans t
     where t.SpUNPState_ID = 2 and t.BuhSpTrans_ID = any (v_kinds) and t.Dat < v_rdat
       and (v_all or t.SpKBK_ID = v_spkbk_id)
       and t.Dat > coalesce((select c.Dat from future_closed c where c.SpKBK_ID = t.SpKBK_ID), timestamp '1900-01-01');
  end if;

  insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID,
                        IsStorn, BuhSpTrans_ID, AddUser_ID, AddDat, LastAccess)
  select gen.GetGenValue('buhTrans'), 2, g.SpUNPReestr_ID, g.DT_ID, g.KT_ID, g.Summa, v_rdat, g.Subj_ID, g.Arenda_ID,
         g.SpKBK_ID, 'Y', g.BuhSpTrans_ID, v_user_id, now(), now()
    from (select t.SpUNPReestr_ID, t.Subj_ID, t.Arenda_ID, t.SpKBK_ID, t.BuhSpTrans_ID, min(t.DT_ID) as DT_ID,
                 min(t.KT_ID) as KT_ID, -sum(t.Summa) as Summa
            from buhTrans t
           where t.SpUNPState_ID = 2 and t.BuhSpTrans_ID = any (v_kinds) and t.Dat < v_rdat
             and (v_all or t.SpKBK_ID = v_spkbk_id)
           group by t.SpUNPReestr_ID, t.Subj_ID, t.Arenda_ID, t.SpKBK_ID, t.BuhSpTrans_ID) g;

  insert into buhTrans (ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID,
                        BuhSpTrans_ID, AddUser_ID, AddDat, LastAccess)
  select gen.GetGenValue('buhTrans'), 2, f.SpUNPReestr_ID, k.DT_ID, k.KT_ID, f.Summa, v_rdat, s.Subj_ID, f.Arenda_ID,
         f.SpKBK_ID, k.ID, v_user_id, now(), now()
    from core.FutureLeaseSums(v_rdat, true, null, case when v_all then null else v_spkbk_id end, null,
                              v_socnaim = 'Y' and core.FutureSocNaimCharged()) f
    join BuhSpTrans k on k.ID = case when f.IsLand then v_kindland else v_kindprop end
    join ArSubj s on s.Key_ID = f.Arenda_ID and s.SpSubjType_ID in (1, 10) and coalesce(s.IsDel, 'N') <> 'Y'
                 and v_rdat between coalesce(s.BegDat, timestamp '1900-01-01') and coalesce(s.EndDat, timestamp '2079-01-01')
   where f.SpUNPReestr_ID is not null and f.Summa <> 0
     and (v_socnaim = 'Y' or f.SpDogType_ID not in (159, 161));

  -- one posting per group of the date's postings
  delete from buhTrans t where t.SpUNPState_ID = 14 and t.Dat = v_rdat and t.BuhSpTrans_ID = any (v_kinds)
     and (v_all or t.SpKBK_ID = v_spkbk_id);
  update buhTrans t set SpUNPState_ID = 14
   where t.SpUNPState_ID = 2 and t.Dat = v_rdat and t.BuhSpTrans_ID = any (v_kinds)
     and (v_all or t.SpKBK_ID = v_spkbk_id)
     and t.Dat > coalesce((select c.Dat from future_closed c where c.SpKBK_ID = t.SpKBK_ID), timestamp '1900-01-01');
  insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID,
                        SpKBK_ID, BuhSpTrans_ID, Name, LastAccess)
  select gen.GetGenValue('buhTrans'), t.Key_ID, 2, t.SpUNPReestr_ID, min(t.DT_ID), min(t.KT_ID), sum(t.Summa), t.Dat,
         t.Subj_ID, t.Arenda_ID, t.SpKBK_ID, t.BuhSpTrans_ID, min(t.Name), now()
    from buhTrans t
   where t.SpUNPState_ID = 14 and t.Dat = v_rdat and t.BuhSpTrans_ID = any (v_kinds)
     and (v_all or t.SpKBK_ID = v_spkbk_id)
   group by t.SpKBK_ID, t.BuhSpTrans_ID, t.Subj_ID, t.Arenda_ID, t.SpUNPReestr_ID, t.Dat, t.Key_ID
  having sum(t.Summa) <> 0;
  delete from buhTrans t where t.SpUNPState_ID = 14 and t.Dat = v_rdat and t.BuhSpTrans_ID = any (v_kinds)
     and (v_all or t.SpKBK_ID = v_spkbk_id);

  -- the customer department books no future income of some budget codes and land registers
  select exists (select 1 from UrFiz u
                  where u.ID::text = trim(GetConst('Velko_ID', '')) and trim(GetConst('BuhVelkoOrgName', '')) <> ''
                    and lower(trim(u.FullName)) = lower(trim(GetConst('BuhVelkoOrgName', '')))) into v_velko;
  if v_velko then
    delete from buhTrans t
     where t.BuhSpTrans_ID = any (v_kinds) and (v_all or t.SpKBK_ID = v_spkbk_id)
       and (t.SpKBK_ID in (3, 5, 12)
            or (t.SpUNPReestr_ID = 212 and exists (select 1 from LArenda a where a.ID = t.Arenda_ID and a.SpState_ID = 2)));
  end if;

  select count(*) into v_count
    from buhTrans t join BuhSpTrans k on k.ID = t.BuhSpTrans_ID
   where t.Dat = v_rdat and t.SpUNPState_ID = 2 and k.BuhSpMainTrans_ID = 1 and (v_all or t.SpKBK_ID = v_spkbk_id);
  v_res := 'Проводки с суммами доходов будущих периодов (401.40) успешно созданы. Данные проводки будут отображены '
           || 'в соответствующих столбцах в запросах и отчетах с темой "Бюджетный учет".'
           || ' Количество сформированных проводок: ' || v_count;
end
$$;

-- The planned receipts of a budget code from the month of one date to the month of another, both
-- months included; the rows count whatever their deletion mark.
create function public.BuhPlanSum(v_spkbk_id integer, v_begdat timestamp, v_enddat timestamp) returns numeric
  language sql stable
as $$
  select coalesce(sum(m.Summa), 0)::numeric(18, 2)
    from BuhPlan p
   cross join lateral (values (1, p.Nach01), (2, p.Nach02), (3, p.Nach03), (4, p.Nach04), (5, p.Nach05), (6, p.Nach06),
                              (7, p.Nach07), (8, p.Nach08), (9, p.Nach09), (10, p.Nach10), (11, p.Nach11), (12, p.Nach12))
                 as m(Mes, Summa)
   where p.SpKBK_ID = v_spkbk_id
     and p.Year between extract(year from v_begdat) and extract(year from v_enddat)
     and p.Year * 12 + m.Mes between extract(year from v_begdat) * 12 + extract(month from v_begdat)
                                 and extract(year from v_enddat) * 12 + extract(month from v_enddat)
$$;
