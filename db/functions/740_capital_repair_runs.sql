-- The capital-repair runs: the contribution accrual of a period, the penalty on late contributions,
-- the distribution of an operator's payment documents onto the premises and its return, the
-- inclusion into and exclusion from the programme, the fixing of the programme data for the
-- operator and its rollback. Each run writes its rows and its protocol in the caller's transaction;
-- the runs of the operation journal write nothing when no operation is given.

-- The kinds the runs write: a period's contribution (family 11, main kind 1), a payment onto a
-- premises when the document names no payment kind of the contributions, a penalty (family 12).
create function core.krNachType() returns integer language sql immutable as $$ select 11 $$;
create function core.krPlatType() returns integer language sql immutable as $$ select 2 $$;
create function core.krPenjaType() returns integer language sql immutable as $$ select 12 $$;

-- The general contribution rate, roubles a square metre a month: the coefficient of work name
-- "krStavka". A premises' own value of that coefficient is its individual rate.
create function core.krStavkaKoef() returns integer
  language sql stable
as $$
  select ID from SpKoef where WorkName = 'krStavka' order by ID limit 1
$$;

-- The first and the last day of a period of a year.
create function core.krPeriodBounds(v_spperiod_id integer, v_god integer, out b timestamp, out e timestamp)
  language plpgsql stable
as $$
declare
  p SpPeriod%rowtype;
begin
  select * into p from SpPeriod where ID = v_spperiod_id;
  if not found or p.BegMes is null or p.EndMes is null or v_god is null then
    raise exception 'Не указан период расчета (период %, год %)', v_spperiod_id, v_god;
  end if;
  b := make_date(v_god, p.BegMes, 1)::timestamp;
  e := (make_date(v_god, p.EndMes, 1) + interval '1 month' - interval '1 day')::timestamp;
end
$$;

-- What the accrual of a period does with each premises of the run, in the run's order (Ord): Act 0
-- accrues Summa (Prim names its parts), 1 warns that the premises is outside the programme in the
-- period, 2 cannot compute it (Msg: a part in the programme lacks area or rate), 3 passes it (mode 0,
-- the period has its contribution), 4 warns that the period holds a row entered by hand or blocked.
-- Held counts the period's contributions in force.
create type core.krNachRunRow as (Ord integer, Obj_ID integer, krSpSubj_ID integer, Subj_ID integer, Held integer,
                                  Act integer, Summa numeric, Prim varchar, Msg varchar);

-- The premises of an accrual run, numbered in the run's order (Ord): the rows of syskrObjView of the
-- register and operator crossing the days b..e, a premises' own programme rows or, having none, its
-- building's; the premises' columns are the same in all its rows, so one row per premises and
-- operator is kept. A function of its own, so that the computation's plan, kept for the session,
-- counts on many premises whatever the arguments.
create function core.krNachRunObj(v_krspreestr_id integer, v_krspsubj_id integer, v_forobj_id integer,
                                  v_b timestamp, v_e timestamp)
  returns table (Ord integer, Obj_ID integer, krSpSubj_ID integer, Src integer, AState integer, AReestr integer,
                 ABeg timestamp, AEnd timestamp)
  language plpgsql stable
  rows 1000
  -- its own plan, small, is made for each run's arguments
  set plan_cache_mode = force_custom_plan
as $$
#variable_conflict use_column
begin
  return query
    select (row_number() over (order by x.Obj_ID, x.krSpSubj_ID))::integer as Ord, x.*
    from (select distinct on (y.Obj_ID, y.krSpSubj_ID) y.*
            from (select k.Obj_ID, k.krSpSubj_ID, k.Obj_ID as Src, a.SpState_ID::integer as AState,
                         a.SpReestr_ID::integer as AReestr, a.BegDat as ABeg, a.EndDat as AEnd
                    from krObj k join Appart a on a.ID = k.Obj_ID
                   where k.krSpReestr_ID = v_krspreestr_id
                     and (coalesce(v_krspsubj_id, 0) = 0 or k.krSpSubj_ID = v_krspsubj_id)
                     and (coalesce(v_forobj_id, 0) = 0 or k.Obj_ID = v_forobj_id)
                     and a.SpReestr_ID is distinct from 61 and coalesce(a.IsDel, 'N') <> 'Y'
                     and coalesce(k.BegDat, timestamp '1900-01-01') <= v_e
                     and coalesce(k.EndDat, timestamp '2079-01-01') >= v_b
                  union all
                  select a.ID, m.krSpSubj_ID, a.MainObj_ID, a.SpState_ID::integer, a.SpReestr_ID::integer, a.BegDat, a.EndDat
                    from Appart a join krObj m on m.Obj_ID = a.MainObj_ID
                   where a.MainObj_ID is not null and a.MainObj_ID <> a.ID
                     and not exists (select 1 from krObj o where o.Obj_ID = a.ID)
                     and m.krSpReestr_ID = v_krspreestr_id
                     and (coalesce(v_krspsubj_id, 0) = 0 or m.krSpSubj_ID = v_krspsubj_id)
                     and (coalesce(v_forobj_id, 0) = 0 or a.ID = v_forobj_id)
                     and a.SpReestr_ID is distinct from 61 and coalesce(a.IsDel, 'N') <> 'Y'
                     and coalesce(m.BegDat, timestamp '1900-01-01') <= v_e
                     and coalesce(m.EndDat, timestamp '2079-01-01') >= v_b) y
           order by y.Obj_ID, y.krSpSubj_ID) x;
end
$$;

-- The contributions of all premises of a run for the days b..e, computed together. Each premises'
-- period is cut at its split dates (those of krSPeriodDatList: the general rate's periods, the first
-- fixing's programme and area dates, the counted fixings' area changes, inclusions and exclusions,
-- the latest fixing's individual rates), at the month boundaries and where the premises' programme
-- rows, its own life, its area or its own rate change. Each part in the programme (the test of
-- krIsKapRemont) adds area x rate x its days / the days of its month, the area being the latest
-- counted fixing's change covering the part's first day, else the area the latest counted fixing
-- holding the premises froze, else the premises' own; the rate the latest counted fixing's individual
-- rate, else the premises' own, else the general one. The sum is exact and rounded once, to the kopeck.
create function core.krNachRun(v_krspreestr_id integer, v_krspsubj_id integer, v_forobj_id integer,
                               v_spperiod_id integer, v_god integer, v_regim integer, v_b timestamp, v_e timestamp)
  returns setof core.krNachRunRow
  language plpgsql
  -- planned once a session: the premises come from core.krNachRunObj, whose estimate of many rows
  -- keeps the joins hashed whatever the arguments, and planning the statement cost a small run as
  -- much as computing it
  set plan_cache_mode = force_generic_plan
as $$
declare
  koef integer := core.krStavkaKoef();
  kazna integer := coalesce(nullif(GetConst('Kazna_ID', '-1'), '')::integer, -1);
begin
  return query
  with cand as (select * from core.krNachRunObj(v_krspreestr_id, v_krspsubj_id, v_forobj_id, v_b, v_e)),
  held as (
    select c.Ord, count(*)::integer as Held,
           count(*) filter (where n.IsManual = 'Y' or n.IsBlocked = 'Y')::integer as Locked
      from cand c
      join krNachPlat n on n.Obj_ID = c.Obj_ID and n.krSpSubj_ID = c.krSpSubj_ID
      join krSpNPType t on t.ID = n.krSpNPType_ID
     where n.krSpReestr_ID = v_krspreestr_id and t.ForNach_ID = 11 and t.SpMainNPType_ID = 1 and n.SpUnpState_id = 2
       and n.SpPeriod_ID = v_spperiod_id and n.God = v_god
     group by c.Ord),
  st as materialized (
    select c.*, coalesce(h.Held, 0) as Held, case when v_regim = 0 and h.Held > 0 then 3 when h.Locked > 0 then 4 end as Act
      from cand c left join held h on h.Ord = c.Ord),
  -- every premises is computed: a filter on Act would hide their number from the planner
  w as (select * from st),
  -- the fixings of the operators counted by the period's end, their latest and their first
  fx as materialized (
    select o.ID, o.krSpSubj_ID, o.EndDat, o.krFixOper_ID_Pred, coalesce(o.EndDat, timestamp '2079-01-01') <= v_e as Counted
      from krFixOper o
     where o.krSpReestr_ID = v_krspreestr_id and coalesce(o.IsDel, 'N') <> 'Y'
       and o.krSpSubj_ID in (select krSpSubj_ID from st)),
  fo as materialized (
    select o.ID, o.krSpSubj_ID, o.EndDat, o.Counted,
           o.Counted and o.ID = (select l.ID from fx l where l.Counted and l.krSpSubj_ID = o.krSpSubj_ID
                                  order by coalesce(l.EndDat, timestamp '2079-01-01') desc, l.ID desc limit 1) as IsLast,
           o.krFixOper_ID_Pred is null
             and exists (select 1 from fx n where n.krFixOper_ID_Pred = o.ID and n.Counted) as IsFirst
      from fx o),
  -- the premises' area and rate coefficients and their programme rows of every register
  kk as materialized (
    select k.Key_ID, k.SpKoef_ID, k.ID, k.Val, k.BegDat, k.EndDat,
           (k.Arenda_ID is null and k.ArObj_ID is null and k.Owners_ID is null) as Own
      from Koef k
     where k.Key_ID in (select Obj_ID from st) and k.SpKoef_ID in (1, koef) and coalesce(k.IsDel, 'N') <> 'Y'),
  -- (a premises' rows in syskrObjView are those of its Src: its own or, having none, its building's)
  kv as materialized (
    select k.Obj_ID as Src, k.krSpReestr_ID, k.krSpSubj_ID, k.BegDat, k.EndDat from krObj k where k.Obj_ID in (select Src from st)),
  -- the fixed rows of the premises
  xf as materialized (select f.* from krFix f where f.krFixOper_ID in (select ID from fo where Counted or IsFirst)),
  xs as materialized (select c.* from krChangeS c where c.krFixOper_ID in (select ID from fo where Counted)),
  xi as materialized (select c.* from krChangeIn c where c.krFixOper_ID in (select ID from fo where Counted)),
  xo as materialized (select c.* from krChangeOut c where c.krFixOper_ID in (select ID from fo where Counted)),
  xr as materialized (select s.* from krFixStavka s where s.krFixOper_ID in (select ID from fo where IsLast)),
  -- the points every premises shares: the month starts and the general rate's periods
  common as (
    select g as d from generate_series(date_trunc('month', v_b) + interval '1 month', v_e, interval '1 month') g
    union all
    select x.d from SpKoefK k
     cross join lateral (values (greatest(k.BegDat, v_b)), (least(k.EndDat, v_e) + interval '1 day')) x(d)
     where k.Sp_ID = koef and coalesce(k.BegDat, timestamp '1900-01-01') <= v_e
       and coalesce(k.EndDat, timestamp '2079-01-01') >= v_b),
  -- the programme rows' and coefficients' own points inside the period, found before they meet the
  -- premises: they are few, the rows many
  kvp as materialized (
    select kv.Src, x.d
      from (select * from kv where kv.BegDat > v_b and kv.BegDat <= v_e
                                or kv.EndDat + interval '1 day' > v_b and kv.EndDat + interval '1 day' <= v_e) kv
     cross join lateral (values (kv.BegDat), (kv.EndDat + interval '1 day')) x(d)
     where x.d > v_b and x.d <= v_e),
  kkp as materialized (
    select kk.Key_ID, x.d
      from (select * from kk where kk.BegDat > v_b and kk.BegDat <= v_e
                                or kk.EndDat + interval '1 day' > v_b and kk.EndDat + interval '1 day' <= v_e) kk
     cross join lateral (values (kk.BegDat), (kk.EndDat + interval '1 day')) x(d)
     where x.d > v_b and x.d <= v_e),
  -- the points inside the period besides its first day; most premises have none
  pts as (
    select w.Ord, g.d from w, (select distinct d from common where d > v_b and d <= v_e) g
    union all
    select w.Ord, x.d from w join kvp x on x.Src = w.Src
    union all
    select w.Ord, x.d
      from (select * from w where w.ABeg > v_b and w.ABeg <= v_e
                               or w.AEnd + interval '1 day' > v_b and w.AEnd + interval '1 day' <= v_e) w
     cross join lateral (values (w.ABeg), (w.AEnd + interval '1 day')) x(d)
    union all
    select w.Ord, x.d from w join kkp x on x.Key_ID = w.Obj_ID
    union all
    select w.Ord, x.d
      from w join fo o on o.IsFirst and o.krSpSubj_ID = w.krSpSubj_ID
      join xf f on f.krFixOper_ID = o.ID and f.Obj_ID = w.Obj_ID
     cross join lateral (values
       (case when coalesce(f.krstartdat, timestamp '2014-12-01') <= v_e
                  and coalesce(f.krfinishdat, timestamp '2079-01-01') >= v_b
             then greatest(coalesce(f.krstartdat, timestamp '2014-12-01'), v_b) end),
       (case when coalesce(f.S_BegDat, timestamp '1900-01-01') <= v_e and coalesce(f.S_EndDat, timestamp '2079-01-01') >= v_b
             then greatest(coalesce(f.S_BegDat, timestamp '1900-01-01'), v_b) end)) x(d)
    union all
    select w.Ord, x.d
      from w join fo o on o.Counted and o.krSpSubj_ID = w.krSpSubj_ID
      join xs c on c.krFixOper_ID = o.ID and c.Obj_ID = w.Obj_ID
     cross join lateral (values
       (greatest(c.S_BegDat, v_b)),
       (least(case when c.S_EndDat > coalesce(o.EndDat, timestamp '2079-01-01') then timestamp '2079-01-01'
                   else coalesce(c.S_EndDat, timestamp '2079-01-01') end, v_e) + interval '1 day')) x(d)
     where c.S_BegDat <= v_e and coalesce(c.S_EndDat, timestamp '2079-01-01') >= v_b
    union all
    select w.Ord, greatest(coalesce(c.krBegDat, timestamp '2014-12-01'), v_b)
      from w join fo o on o.Counted and o.krSpSubj_ID = w.krSpSubj_ID
      join xi c on c.krFixOper_ID = o.ID and c.Obj_ID = w.Obj_ID
     where coalesce(c.krBegDat, timestamp '2014-12-01') <= v_e and coalesce(c.krEndDat, timestamp '2079-01-01') >= v_b
    union all
    select w.Ord, least(coalesce(c.krEndDat, timestamp '1900-01-01'), v_e) + interval '1 day'
      from w join fo o on o.Counted and o.krSpSubj_ID = w.krSpSubj_ID
      join xo c on c.krFixOper_ID = o.ID and c.Obj_ID = w.Obj_ID
     where coalesce(c.krEndDat, timestamp '1900-01-01') >= v_b
    union all
    select w.Ord, x.d
      from w join fo l on l.IsLast and l.krSpSubj_ID = w.krSpSubj_ID
      join xr s on s.krFixOper_ID = l.ID and s.Obj_ID = w.Obj_ID
     cross join lateral (values (greatest(s.BegDat, v_b)), (least(s.EndDat, v_e) + interval '1 day')) x(d)
     where s.BegDat <= v_e and coalesce(s.EndDat, timestamp '2079-01-01') >= v_b),
  cut as materialized (
    select distinct p.Ord, date_trunc('day', p.d) as d from pts p where p.d > v_b and p.d <= v_e),
  -- the parts: a premises without points is one part, the others are cut at theirs
  parts as materialized (
    select w.Ord, w.Obj_ID, w.krSpSubj_ID, w.Src, w.AState, w.AReestr, w.ABeg, w.AEnd, v_b as ps, date_trunc('day', v_e) as pe
      from w where not exists (select 1 from cut c where c.Ord = w.Ord and c.d > date_trunc('day', v_b))
    union all
    select w.Ord, w.Obj_ID, w.krSpSubj_ID, w.Src, w.AState, w.AReestr, w.ABeg, w.AEnd, c.d,
           coalesce(lead(c.d) over (partition by c.Ord order by c.d) - interval '1 day', date_trunc('day', v_e))
      from (select Ord, v_b as d from cut union select Ord, d from cut) c join w on w.Ord = c.Ord
     where exists (select 1 from cut c2 where c2.Ord = w.Ord and c2.d > date_trunc('day', v_b))),
  -- a part is named by its premises and its first day
  prog as (
    select p.Ord, p.ps
      from parts p
     where p.AState in (2, 21, 3) and p.AReestr is distinct from 61
       and coalesce(p.ABeg, timestamp '1900-01-01') <= p.pe
       and case when p.AEnd is not null then p.AEnd when p.AState = 3 then timestamp '1900-01-01'
                else timestamp '2079-01-01' end >= p.ps
       and exists (
             select 1 from krObj k join krSpReestr r on r.ID = k.krSpReestr_ID
              where k.Obj_ID = p.Src
                and (coalesce(v_krspreestr_id, 0) = 0 or k.krSpReestr_ID = v_krspreestr_id)
                and (coalesce(p.krSpSubj_ID, 0) = 0 or k.krSpSubj_ID = p.krSpSubj_ID)
                and coalesce(k.BegDat, timestamp '1900-01-01') <= p.pe and coalesce(k.EndDat, timestamp '2079-01-01') >= p.ps
                and (coalesce(r.KaznaOnly, 'N') <> 'Y' or exists (
                      select 1 from Owners o
                       where o.Key_ID = p.Obj_ID and o.SpOwnerType_ID = 1 and o.SpOwner_ID = kazna
                         and coalesce(o.BegDat, timestamp '1900-01-01') <= p.pe
                         and coalesce(o.EndDat, timestamp '2079-01-01') >= p.ps)))),
  -- the premises' own area and own rate on a part's first day
  owna as (
    select distinct on (p.Ord, p.ps) p.Ord, p.ps, k.Val
      from parts p
      join kk k on k.Key_ID = p.Obj_ID and k.Own and k.SpKoef_ID = 1 and coalesce(k.BegDat, timestamp '1900-01-01') <= p.ps
               and coalesce(k.EndDat, timestamp '2079-01-01') >= p.ps
     order by p.Ord, p.ps, k.BegDat desc nulls last, k.ID desc),
  ownr as (
    select distinct on (p.Ord, p.ps) p.Ord, p.ps, k.Val
      from parts p
      join kk k on k.Key_ID = p.Obj_ID and k.Own and k.SpKoef_ID = koef and coalesce(k.BegDat, timestamp '1900-01-01') <= p.ps
               and coalesce(k.EndDat, timestamp '2079-01-01') >= p.ps
     order by p.Ord, p.ps, k.BegDat desc nulls last, k.ID desc),
  fixs as (
    select distinct on (p.Ord, p.ps) p.Ord, p.ps, c.S
      from parts p
      join fo o on o.Counted and o.krSpSubj_ID = p.krSpSubj_ID
      join xs c on c.krFixOper_ID = o.ID and c.Obj_ID = p.Obj_ID
     where c.S is not null and c.S_BegDat <= p.ps and coalesce(c.S_EndDat, timestamp '2079-01-01') >= p.ps
     order by p.Ord, p.ps, o.EndDat desc, o.ID desc, c.ID desc),
  fixf as (
    select distinct on (p.Ord, p.ps) p.Ord, p.ps, f.S
      from parts p
      join fo o on o.Counted and o.krSpSubj_ID = p.krSpSubj_ID
      join xf f on f.krFixOper_ID = o.ID and f.Obj_ID = p.Obj_ID
     where f.S is not null and coalesce(f.S_BegDat, timestamp '1900-01-01') <= p.ps
       and coalesce(f.S_EndDat, timestamp '2079-01-01') >= p.ps
     order by p.Ord, p.ps, o.EndDat desc, o.ID desc, f.ID desc),
  fixr as (
    select distinct on (p.Ord, p.ps) p.Ord, p.ps, s.Val
      from parts p
      join fo l on l.IsLast and l.krSpSubj_ID = p.krSpSubj_ID
      join xr s on s.krFixOper_ID = l.ID and s.Obj_ID = p.Obj_ID
     where s.BegDat <= p.ps and coalesce(s.EndDat, timestamp '2079-01-01') >= p.ps
     order by p.Ord, p.ps, s.BegDat desc, s.ID desc),
  -- the general rate, its text and the days of the month, once a first day
  genr as (
    select d.ps, g.Val, replace(to_char(g.Val, 'FM999999990.00'), '.', ',') as Txt,
           extract(day from date_trunc('month', d.ps) + interval '1 month' - interval '1 day')::integer as MDays
      from (select distinct ps from parts) d
      left join lateral (
        select k.Val from SpKoefK k
         where k.Sp_ID = koef and coalesce(k.BegDat, timestamp '1900-01-01') <= d.ps
           and coalesce(k.EndDat, timestamp '2079-01-01') >= d.ps
         order by k.BegDat desc nulls last, k.ID desc limit 1) g on true),
  val as (
    select p.Ord, p.ps, q.Ord is not null as InProg, coalesce(fs.S, ff.S, oa.Val) as S, coalesce(fr.Val, orr.Val, g.Val) as R,
           case when fr.Val is not null then replace(to_char(fr.Val, 'FM999999990.00'), '.', ',')
                when orr.Val is not null then replace(to_char(orr.Val, 'FM999999990.00'), '.', ',')
                else g.Txt end as RTxt,
           (p.pe::date - p.ps::date) + 1 as Days, g.MDays
      from parts p
      left join prog q on q.Ord = p.Ord and q.ps = p.ps
      left join fixs fs on fs.Ord = p.Ord and fs.ps = p.ps
      left join fixf ff on ff.Ord = p.Ord and ff.ps = p.ps
      left join owna oa on oa.Ord = p.Ord and oa.ps = p.ps
      left join fixr fr on fr.Ord = p.Ord and fr.ps = p.ps
      left join ownr orr on orr.Ord = p.Ord and orr.ps = p.ps
      left join genr g on g.ps = p.ps),
  -- the parts of each premises in order of their days, the aggregates reading them in that order
  calc as (
    select v.Ord, bool_or(v.InProg) as InProg, bool_or(v.InProg and (v.S is null or v.R is null)) as Bad,
           round(coalesce(sum(case when v.Days = v.MDays then v.S * v.R else v.S * v.R * v.Days / v.MDays end)
                            filter (where v.InProg), 0), 2) as Summa,
           left(coalesce(string_agg(replace(rtrim(rtrim(v.S::text, '0'), '.'), '.', ',') || ' кв.м * '
                                    || v.RTxt || ' руб.'
                                    || case when v.Days <> v.MDays then ' * ' || v.Days || '/' || v.MDays || ' дн.' else '' end,
                                    '; ') filter (where v.InProg), ''), 1024) as Prim,
           array_agg(case when v.S is null then 'не указана площадь' else 'не задана ставка взноса' end
                     || ' на ' || to_char(v.ps, 'DD.MM.YYYY'))
             filter (where v.InProg and (v.S is null or v.R is null)) as Msgs
      from (select * from val order by Ord, ps) v
     group by v.Ord)
  select s.Ord, s.Obj_ID, s.krSpSubj_ID, j.Subj_ID, s.Held,
         coalesce(s.Act, case when not c.InProg then 1 when c.Bad then 2 else 0 end),
         c.Summa, c.Prim::varchar,
         (case when s.Act = 4 then 'начисление за период введено вручную или заблокировано'
               when s.Act is not null then null
               when not c.InProg then 'объект не включен в программу капитального ремонта в периоде'
               else c.Msgs[cardinality(c.Msgs)] end)::varchar
    from st s
    left join calc c on c.Ord = s.Ord
    left join krSpSubj j on j.ID = s.krSpSubj_ID
   order by s.Ord;
end
$$;

-- One protocol row of an operation.
create function core.krProtocolAdd(v_krplatoper_id integer, v_obj_id integer, v_subj_id integer, v_krspsubj_id integer,
                                   v_rec_id integer, v_krppjournal_id integer, v_summa numeric, v_summaprim varchar,
                                   v_status integer, v_prim varchar)
  returns void
  language sql
as $$
  insert into krProtocol (ID, krPlatOper_ID, Obj_ID, Subj_ID, krSpSubj_ID, Rec_ID, krppJournal_ID, Summa, SummaPrim,
                          SpOperStatus_ID, Prim, LastAccess)
  select gen.GetGenValue('krProtocol'), v_krplatoper_id, v_obj_id, v_subj_id, v_krspsubj_id, v_rec_id, v_krppjournal_id,
         v_summa, left(v_summaprim, 1024), v_status, left(v_prim, 4096), now()
   where v_krplatoper_id is not null
$$;

-- One contribution, payment or penalty row written by a run, in force, with its postings.
create function core.krNachPlatAdd(v_obj_id integer, v_subj_id integer, v_krspreestr_id integer, v_krspsubj_id integer,
                                   v_krspnptype_id integer, v_spperiod_id integer, v_god integer, v_dat timestamp,
                                   v_summa numeric, v_summaprim varchar, v_krppjournal_id integer,
                                   v_krplatoper_id integer, v_state integer, v_user_id integer)
  returns integer
  language plpgsql
as $$
declare
  newid integer := gen.GetGenValue('krNachPlat');
begin
  insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa,
                          SummaPrim, AddSumma, krppJournal_ID, krPlatOper_ID, IsManual, IsBlocked, SpUnpState_id,
                          AddUser_ID, AddDat, ChangeUser_ID, ChangeDat, LastAccess)
  values (newid, v_obj_id, v_subj_id, v_krspreestr_id, v_krspsubj_id, v_krspnptype_id, v_spperiod_id, v_god, v_dat, v_summa,
          left(v_summaprim, 1024), 0, v_krppjournal_id, v_krplatoper_id, 'N', 'N', coalesce(v_state, 2),
          v_user_id, now(), v_user_id, now(), now());
  perform public.krNachPlat_Ins_Buh(newid, v_user_id);
  return newid;
end
$$;

create function core.krAddLine(v_text varchar, v_line varchar) returns varchar
  language sql immutable
as $$
  select left(case when coalesce(v_text, '') = '' then v_line else v_text || E'\r\n' || v_line end, 4000)
$$;

-- Fixes the programme data of a register and operator month by month up to a date: a first fixing
-- on the first day of the month of v_from when there is none, then one fixing a month.
create function core.krFixUpTo(v_krspreestr_id integer, v_krspsubj_id integer, v_from timestamp, v_to timestamp)
  returns integer
  language plpgsql
as $$
declare
  last timestamp := krGetLastFixDat(v_krspreestr_id, v_krspsubj_id);
  mb timestamp;
  me timestamp;
  n integer := 0;
  fixid integer;
begin
  if last is null or extract(year from last) <= 1900 then
    last := date_trunc('month', v_from);
    fixid := 0;
    perform krStartFix(v_krspreestr_id, v_krspsubj_id, last, last, fixid);
    n := n + 1;
  end if;
  while last < v_to loop
    mb := case when extract(day from last) = 1 then last else date_trunc('day', last) + interval '1 day' end;
    me := date_trunc('month', mb) + interval '1 month' - interval '1 day';
    fixid := 0;
    perform krStartFix(v_krspreestr_id, v_krspsubj_id, mb, me, fixid);
    n := n + 1;
    last := me;
  end loop;
  return n;
end
$$;

-- The contribution accrual of a period. Premises: those with a programme row (their own or their
-- building's) of the register and operator crossing the period, buildings of register 61 aside
-- (their premises pay). Mode 1 deletes the period's contributions of each premises it handles and
-- writes them anew; mode 0 passes a premises that already has a contribution in the period. A
-- premises whose period holds a row entered by hand or blocked by an export is left alone with a
-- warning, so that nothing is accrued twice; one that cannot be computed keeps what it has. With
-- v_dofix the programme data are fixed month by month up to the period's end first, so that the
-- accrual reads what the operator was handed. With v_realnach 0 it counts and writes nothing.
-- The premises are computed together (core.krNachRun) and their rows written by a few statements.
create function public.krautonach(
    v_krspreestr_id integer, v_krspsubj_id integer, v_forobj_id integer, v_spperiod_id integer, v_god integer,
    v_krplatoper_id integer, v_user_id integer, v_regim integer, v_realnach integer,
    inout v_allobj integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
    inout v_allsum numeric, inout v_allobjsum integer, inout v_resstr varchar, inout v_warnstr varchar,
    inout v_errstr varchar, v_dofix integer)
  language plpgsql
as $$
declare
  b timestamp;
  e timestamp;
  real boolean := coalesce(v_realnach, 1) = 1;
  buh boolean := coalesce((select krBuhEnabled from Triggers order by ID limit 1), false);
  res core.krNachRunRow[];
  gone integer;
  newids integer[];
  fixes integer := 0;
  seqn regclass := gen.GenSequence('krNachPlat');
  seqp regclass := gen.GenSequence('krProtocol');
begin
  if coalesce(v_regim, -1) not in (0, 1) then
    raise exception 'Не указан режим расчета!';
  end if;
  select p.b, p.e into b, e from core.krPeriodBounds(v_spperiod_id, v_god) p;
  if real and coalesce(v_dofix, 0) = 1 and coalesce(v_krspsubj_id, 0) <> 0 then
    fixes := core.krFixUpTo(v_krspreestr_id, v_krspsubj_id, b, e);
  end if;
  -- the premises' rows and the run's counters in one pass
  select coalesce(array_agg(r order by r.Ord), '{}'),
         count(*), count(*) filter (where r.Act in (0, 3)), count(*) filter (where r.Act in (1, 4)),
         count(*) filter (where r.Act = 2), coalesce(sum(r.Summa) filter (where r.Act = 0 and r.Summa <> 0), 0),
         count(*) filter (where r.Act = 0 and r.Summa <> 0),
         coalesce(left(string_agg('Объект ' || r.Obj_ID || ': ' || r.Msg, E'\r\n' order by r.Ord)
                         filter (where r.Act in (1, 4)), 4000), ''),
         coalesce(left(string_agg('Объект ' || r.Obj_ID || ': ' || r.Msg, E'\r\n' order by r.Ord)
                         filter (where r.Act = 2), 4000), ''),
         count(*) filter (where r.Act in (0, 1) and r.Held > 0)
    into res, v_allobj, v_allok, v_allwarn, v_allerr, v_allsum, v_allobjsum, v_warnstr, v_errstr, gone
    from core.krNachRun(v_krspreestr_id, v_krspsubj_id, v_forobj_id, v_spperiod_id, v_god, v_regim, b, e) r;
  if real then
    -- the period's contributions of the premises written anew (or left the programme) go
    if gone > 0 and buh then
      perform core.krNachPlatDelete(n.ID)
         from unnest(res) r
         join krNachPlat n on n.Obj_ID = r.Obj_ID and n.krSpSubj_ID = r.krSpSubj_ID
         join krSpNPType t on t.ID = n.krSpNPType_ID
        where r.Act in (0, 1) and r.Held > 0 and n.krSpReestr_ID = v_krspreestr_id and t.ForNach_ID = 11
          and t.SpMainNPType_ID = 1 and n.SpUnpState_id = 2 and n.SpPeriod_ID = v_spperiod_id and n.God = v_god;
    elsif gone > 0 then
      delete from krNachPlat n
       using unnest(res) r, krSpNPType t
       where n.Obj_ID = r.Obj_ID and n.krSpSubj_ID = r.krSpSubj_ID and t.ID = n.krSpNPType_ID
         and r.Act in (0, 1) and r.Held > 0 and n.krSpReestr_ID = v_krspreestr_id and t.ForNach_ID = 11
         and t.SpMainNPType_ID = 1 and n.SpUnpState_id = 2 and n.SpPeriod_ID = v_spperiod_id and n.God = v_god;
    end if;
    -- the contributions and one protocol row per premises that is accrued, warned or in error, in
    -- the premises' order
    with r as (select * from unnest(res)),
    ins as (
      insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa,
                              SummaPrim, AddSumma, krppJournal_ID, krPlatOper_ID, IsManual, IsBlocked, SpUnpState_id,
                              AddUser_ID, AddDat, ChangeUser_ID, ChangeDat, LastAccess)
      select nextval(seqn)::integer, x.Obj_ID, x.Subj_ID, v_krspreestr_id, x.krSpSubj_ID,
             core.krNachType(), v_spperiod_id, v_god, e, x.Summa, left(x.Prim, 1024), 0, null, v_krplatoper_id, 'N', 'N', 2,
             v_user_id, now(), v_user_id, now(), now()
        from (select * from r where r.Act = 0 and r.Summa <> 0 order by r.Ord) x
      returning ID, Obj_ID, Subj_ID, krSpSubj_ID, Summa, SummaPrim),
    -- (a premises and operator is one row of the run: their order is the premises' order)
    pr as (
      insert into krProtocol (ID, krPlatOper_ID, Obj_ID, Subj_ID, krSpSubj_ID, Rec_ID, krppJournal_ID, Summa, SummaPrim,
                              SpOperStatus_ID, Prim, LastAccess)
      select nextval(seqp)::integer, v_krplatoper_id, x.Obj_ID, x.Subj_ID, x.krSpSubj_ID, x.ID,
             null, x.Summa, x.SummaPrim, x.St, left(x.Msg, 4096), now()
        from (select i.Obj_ID, i.Subj_ID, i.krSpSubj_ID, i.ID, i.Summa, i.SummaPrim, 0 as St, null::varchar as Msg
                from ins i
               where v_krplatoper_id is not null
              union all
              select r.Obj_ID, r.Subj_ID, r.krSpSubj_ID, null, null, null, case r.Act when 2 then 2 else 1 end,
                     case r.Act when 4 then 'Начисление за период введено вручную или заблокировано' else r.Msg end
                from r
               where v_krplatoper_id is not null and r.Act in (1, 2, 4)
               order by 1, 3) x)
    select array_agg(i.ID order by i.ID) into newids from ins i;
    if buh then
      perform public.krNachPlat_Ins_Buh(i, v_user_id) from unnest(newids) i;
    end if;
  end if;
  v_resstr := 'Начислено взносов по ' || v_allobjsum || ' объектам на сумму '
              || replace(to_char(v_allsum, 'FM999999999990.00'), '.', ',') || ' руб. за '
              || to_char(b, 'DD.MM.YYYY') || ' - ' || to_char(e, 'DD.MM.YYYY')
              || case when fixes > 0 then E'\r\nВыполнено фиксаций изменений: ' || fixes else '' end;
end
$$;

-- The penalty on late contributions of one premises to a date, by this rule: a contribution falls
-- due on the 10th day of the month after its date (an opening balance on its own date); on every
-- day after that, the overdue balance (contributions and recalculations due before the day, less the
-- payments counted on or before it, never below zero) bears 1/300 of the key rate in force that day
-- (the coefficient "RefinancingRate", percent a year). The daily amounts are summed exactly; the
-- caller rounds once. Rows count from the premises' latest opening balance not after the date.
create function core.krPenjaCalc(v_krspreestr_id integer, v_krspsubj_id integer, v_obj_id integer, v_rdat timestamp)
  returns numeric
  language sql stable
as $$
  with rate as (select ID from SpKoef where WorkName = 'RefinancingRate' order by ID limit 1),
  rows as (
    select t.SpMainNPType_ID as MainType, coalesce(j.OnDat, n.Dat)::date as EffDat, n.Dat::date as Dat,
           coalesce(n.Summa, 0) + coalesce(n.AddSumma, 0) as Amount
      from krNachPlat n
      join krSpNPType t on t.ID = n.krSpNPType_ID
      left join krppJournal j on j.ID = n.krppJournal_ID
     where t.ForNach_ID = 11 and t.SpMainNPType_ID in (1, 2, 20) and n.SpUnpState_id = 2
       and n.krSpReestr_ID = v_krspreestr_id and n.krSpSubj_ID = v_krspsubj_id and n.Obj_ID = v_obj_id
       and coalesce(j.OnDat, n.Dat)::date <= v_rdat::date),
  start as (select coalesce(max(EffDat), date '1900-01-01') as d from rows where MainType = 20),
  counted as (select r.* from rows r, start s where r.EffDat >= s.d and (r.MainType <> 20 or r.EffDat = s.d)),
  dues as (
    select case when MainType = 20 then Dat else (date_trunc('month', Dat) + interval '1 month' + interval '9 days')::date end as Due,
           Amount
      from counted where MainType in (1, 20)),
  pays as (select EffDat, Amount from counted where MainType = 2),
  -- the overdue balance changes the day after a due date and on the day of a payment; between those
  -- days and the key rate's changes it is constant, so the days are summed by segments
  ev as (select Due + 1 as d, Amount as delta from dues union all select EffDat, -Amount from pays),
  firstday as (select min(Due) + 1 as d from dues),
  bounds as (
    select d from ev
    union select d from firstday
    union select q.BegDat::date from SpKoefK q, rate where q.Sp_ID = rate.ID and q.BegDat is not null
    union select (q.EndDat + interval '1 day')::date from SpKoefK q, rate where q.Sp_ID = rate.ID and q.EndDat is not null),
  segs as (
    select x.d as s, coalesce(lead(x.d) over (order by x.d) - 1, v_rdat::date) as e
      from (select distinct b.d from bounds b, firstday f where b.d >= f.d and b.d <= v_rdat::date) x),
  bal as (select g.s, g.e, (select coalesce(sum(ev.delta), 0) from ev where ev.d <= g.s) as Overdue from segs g)
  select coalesce(sum(bal.Overdue * k.Val * (bal.e - bal.s + 1) / 100 / 300), 0)
    from bal
    cross join lateral (
      select q.Val from SpKoefK q, rate
       where q.Sp_ID = rate.ID and coalesce(q.BegDat, timestamp '1900-01-01') <= bal.s
         and coalesce(q.EndDat, timestamp '2079-01-01') >= bal.s
       order by q.BegDat desc nulls last limit 1) k
   where bal.Overdue > 0
$$;

-- The penalty run (the rule is that of core.krPenjaCalc). For each premises with contributions of the
-- register and operator, the penalty to v_rdat less what earlier penalties of the premises already
-- hold (rows of the penalty kind in force or in the given state, up to that date) is written as one
-- penalty row on v_rdat in the given state. Mode 1 first deletes the earlier penalties that a run
-- wrote (not those entered by hand or blocked), so the whole penalty is written anew. With
-- v_realnach 0 it writes nothing and v_allsum is what a real run would accrue. v_allsubjsum counts
-- the premises that get a penalty; v_rdatsum is the penalty the premises hold on v_rdat afterwards.
create function public.krautonachpenjahrono(
    v_reestr integer, v_regim integer, v_forkrspsubjid integer, v_forobjid integer, v_rdat timestamp,
    v_krplatoper_id integer, v_user_id integer, v_realnach integer,
    inout v_allwork integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
    inout v_allsubjsum numeric, inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr varchar,
    v_protocolsession_id integer, v_manualstartdat timestamp, v_spunpstate_id integer)
  language plpgsql
as $$
declare
  real boolean := coalesce(v_realnach, 0) = 1;
  state integer := coalesce(v_spunpstate_id, 2);
  rdat timestamp := date_trunc('day', coalesce(v_rdat, localtimestamp));
  o record;
  total numeric;
  earlier numeric;
  add numeric;
  subj integer;
  rowid integer;
  prim varchar;
begin
  v_allwork := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0;
  v_allsubjsum := 0; v_allsum := 0; v_rdatsum := 0; v_resstr := '';
  for o in
    select distinct n.Obj_ID, n.krSpSubj_ID
      from krNachPlat n join krSpNPType t on t.ID = n.krSpNPType_ID
     where t.ForNach_ID = 11 and n.SpUnpState_id = 2 and n.krSpReestr_ID = v_reestr
       and (coalesce(v_forkrspsubjid, 0) = 0 or n.krSpSubj_ID = v_forkrspsubjid)
       and (coalesce(v_forobjid, 0) = 0 or n.Obj_ID = v_forobjid)
       and n.Obj_ID is not null and n.krSpSubj_ID is not null
     order by 1, 2
  loop
    v_allwork := v_allwork + 1;
    subj := (select s.Subj_ID from krSpSubj s where s.ID = o.krSpSubj_ID);
    total := core.krPenjaCalc(v_reestr, o.krSpSubj_ID, o.Obj_ID, rdat);
    if v_regim = 1 and real then
      perform core.krNachPlatDelete(n.ID) from krNachPlat n
        where n.Obj_ID = o.Obj_ID and n.krSpReestr_ID = v_reestr and n.krSpSubj_ID = o.krSpSubj_ID
          and n.krSpNPType_ID = core.krPenjaType() and n.Dat <= rdat
          and coalesce(n.IsManual, 'N') <> 'Y' and coalesce(n.IsBlocked, 'N') <> 'Y';
    end if;
    select coalesce(sum(n.Summa), 0) into earlier from krNachPlat n
     where n.Obj_ID = o.Obj_ID and n.krSpReestr_ID = v_reestr and n.krSpSubj_ID = o.krSpSubj_ID
       and n.krSpNPType_ID = core.krPenjaType() and n.Dat <= rdat and (n.SpUnpState_id = 2 or n.SpUnpState_id = state)
       and not (v_regim = 1 and not real and coalesce(n.IsManual, 'N') <> 'Y' and coalesce(n.IsBlocked, 'N') <> 'Y');
    add := round(total - earlier, 2);
    if add < 0 then
      v_allwarn := v_allwarn + 1;
      v_resstr := core.krAddLine(v_resstr, 'Объект ' || o.Obj_ID || ': ранее начислено пени больше расчетной на '
                                           || replace(to_char(-add, 'FM999999999990.00'), '.', ',') || ' руб.');
      if real then
        perform core.krProtocolAdd(v_krplatoper_id, o.Obj_ID, subj, o.krSpSubj_ID, null, null, add, null, 1,
                                   'Ранее начислено пени больше расчетной');
      end if;
      v_rdatsum := v_rdatsum + earlier;
      continue;
    end if;
    v_allok := v_allok + 1;
    v_rdatsum := v_rdatsum + earlier + add;
    if add = 0 then
      continue;
    end if;
    prim := 'Пени 1/300 ключевой ставки по ' || to_char(rdat, 'DD.MM.YYYY');
    if real then
      rowid := core.krNachPlatAdd(o.Obj_ID, subj, v_reestr, o.krSpSubj_ID, core.krPenjaType(), null,
                                  extract(year from rdat)::integer, rdat, add, prim, null, v_krplatoper_id, state, v_user_id);
      perform core.krProtocolAdd(v_krplatoper_id, o.Obj_ID, subj, o.krSpSubj_ID, rowid, null, add, prim, 0, null);
    end if;
    v_allsubjsum := v_allsubjsum + 1;
    v_allsum := v_allsum + add;
  end loop;
  v_resstr := core.krAddLine(v_resstr, 'Начислено пени по ' || v_allsubjsum::integer || ' объектам на сумму '
                                       || replace(to_char(v_allsum, 'FM999999999990.00'), '.', ',') || ' руб. на '
                                       || to_char(rdat, 'DD.MM.YYYY'));
end
$$;

-- The distribution of payment documents onto the premises. A document (the given one, or every
-- document of the register and operator that still holds an undistributed part) pays the debts of
-- the premises of its operator on its "on date" (krGetDolgOnDatEx), premises by premises in the
-- order of their IDs, each at most its debt; what no debt takes stays in the document. Each premises
-- paid gets a payment row of the document (in force, of the document's payment kind) and a protocol
-- row. v_allwork counts the documents handled, v_allplat those that paid something.
create function public.krautoplatobj(
    v_krspreestr_id integer, v_krspsubj_id integer, v_forppjournalid integer, v_user_id integer, v_krplatoper_id integer,
    inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
    inout v_allerr integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  d record;
  o record;
  rest numeric;
  debt numeric;
  part numeric;
  kind integer;
  subj integer;
  rowid integer;
  paid numeric;
begin
  v_allwork := 0; v_allplat := 0; v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
  for d in
    select j.* from krppJournal j left join krSpNPType t on t.ID = j.krSpNPType_ID
     where j.krSpReestr_ID = v_krspreestr_id
       and (coalesce(v_forppjournalid, 0) = 0 or j.ID = v_forppjournalid)
       and (coalesce(v_krspsubj_id, 0) = 0 or j.krSpSubj_ID = v_krspsubj_id)
       and (t.ID is null or t.ForNach_ID = 11)
       and (coalesce(v_forppjournalid, 0) <> 0 or coalesce(j.Summa, 0) > krGetPSum(j.ID))
     order by j.Dat, j.ID
  loop
    v_allwork := v_allwork + 1;
    rest := coalesce(d.Summa, 0) - krGetPSum(d.ID);
    if d.krSpSubj_ID is null then
      v_allerr := v_allerr + 1;
      v_resstr := core.krAddLine(v_resstr, 'Документ ' || d.ID || ': не указан оператор');
      continue;
    end if;
    if rest <= 0 then
      v_allwarn := v_allwarn + 1;
      v_resstr := core.krAddLine(v_resstr, 'Документ ' || d.ID || ': сумма документа уже распределена');
      continue;
    end if;
    kind := (select t.ID from krSpNPType t where t.ID = d.krSpNPType_ID and t.ForNach_ID = 11 and t.SpMainNPType_ID = 2);
    kind := coalesce(kind, core.krPlatType());
    subj := (select s.Subj_ID from krSpSubj s where s.ID = d.krSpSubj_ID);
    paid := 0;
    for o in
      select distinct n.Obj_ID from krNachPlat n join krSpNPType t on t.ID = n.krSpNPType_ID
       where n.krSpReestr_ID = d.krSpReestr_ID and n.krSpSubj_ID = d.krSpSubj_ID and t.ForNach_ID = 11
         and n.SpUnpState_id = 2 and n.Obj_ID is not null
       order by 1
    loop
      exit when rest <= 0;
      debt := krGetDolgOnDatEx(d.krSpReestr_ID, o.Obj_ID, d.krSpSubj_ID, null, coalesce(d.OnDat, d.Dat), 11, 0);
      continue when debt <= 0;
      part := least(debt, rest);
      rowid := core.krNachPlatAdd(o.Obj_ID, subj, d.krSpReestr_ID, d.krSpSubj_ID, kind, null, null, d.Dat, part,
                                  'Распределение ПП № ' || coalesce(d.PlatNum, '') || ' от ' || to_char(d.Dat, 'DD.MM.YYYY'),
                                  d.ID, v_krplatoper_id, 2, v_user_id);
      perform core.krProtocolAdd(v_krplatoper_id, o.Obj_ID, subj, d.krSpSubj_ID, rowid, d.ID, part, null, 0, null);
      rest := rest - part;
      paid := paid + part;
      v_resstr := core.krAddLine(v_resstr, 'Объект ' || o.Obj_ID || ': ' || replace(to_char(part, 'FM999999999990.00'), '.', ',')
                                           || ' руб.');
    end loop;
    if paid > 0 then
      v_allplat := v_allplat + 1;
      v_allsum := v_allsum + paid;
    else
      v_allwarn := v_allwarn + 1;
      v_resstr := core.krAddLine(v_resstr, 'Документ ' || d.ID || ': нет объектов с задолженностью на '
                                           || to_char(coalesce(d.OnDat, d.Dat), 'DD.MM.YYYY'));
    end if;
    if rest > 0 then
      v_resstr := core.krAddLine(v_resstr, 'Документ ' || d.ID || ': остаток к распределению '
                                           || replace(to_char(rest, 'FM999999999990.00'), '.', ',') || ' руб.');
    end if;
  end loop;
end
$$;

-- The return of distributed payments into the journal: the payment rows that a distribution run
-- wrote from the document (or from every document of the register), of the given subject and
-- premises when given, are taken back, each with a protocol row. Rows entered by hand stay.
create function public.krautoreturnplat(
    v_krspreestr_id integer, v_forppjournalid integer, v_forsubjid integer, v_forobjid integer, v_userid integer,
    v_platoperid integer, inout v_allwork integer, inout v_allsum numeric, inout v_allwarn integer,
    inout v_allerr integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  n record;
begin
  v_allwork := 0; v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
  for n in
    select p.* from krNachPlat p join krPlatOper o on o.ID = p.krPlatOper_ID
     where p.krSpReestr_ID = v_krspreestr_id and p.krppJournal_ID is not null and p.SpUnpState_id = 2
       and o.SpPlatOperType_ID = 210
       and (coalesce(v_forppjournalid, 0) = 0 or p.krppJournal_ID = v_forppjournalid)
       and (coalesce(v_forsubjid, 0) = 0 or p.Subj_ID = v_forsubjid)
       and (coalesce(v_forobjid, 0) = 0 or p.Obj_ID = v_forobjid)
     order by p.krppJournal_ID, p.Obj_ID, p.ID
  loop
    perform core.krProtocolAdd(v_platoperid, n.Obj_ID, n.Subj_ID, n.krSpSubj_ID, n.ID, n.krppJournal_ID, n.Summa,
                               n.SummaPrim, 0, 'Платеж возвращен в журнал');
    perform core.krNachPlatDelete(n.ID);
    v_allwork := v_allwork + 1;
    v_allsum := v_allsum + coalesce(n.Summa, 0);
    v_resstr := core.krAddLine(v_resstr, 'Объект ' || n.Obj_ID || ': '
                                         || replace(to_char(coalesce(n.Summa, 0), 'FM999999999990.00'), '.', ',') || ' руб.');
  end loop;
  if v_allwork = 0 then
    v_allwarn := 1;
    v_resstr := 'Распределенные платежи не найдены';
  end if;
end
$$;

-- The inclusion into the programme: each house of the programme list (krSourceDoc, not deleted) of
-- the register whose premises have no programme row over its inclusion gets a programme row of the
-- operator from its inclusion date (the operator's programme start when the list gives none) to its
-- exclusion date; its premises are in the programme through it. One protocol row per house.
create function public.krautoincobj(
    v_krspreestr_id integer, v_krspsubj_id integer, v_krplatoper_id integer, inout v_allobj integer)
  language plpgsql
as $$
declare
  s record;
  beg timestamp;
  usr integer := (select User_ID from krPlatOper where ID = v_krplatoper_id);
  newid integer;
begin
  v_allobj := coalesce(v_allobj, 0);
  if coalesce(v_krspsubj_id, 0) = 0 then
    raise exception 'Не указан оператор!';
  end if;
  for s in
    select d.*, a.ID as House
      from krSourceDoc d
      join Appart a on a.ID = d.Appart_ID and coalesce(a.IsDel, 'N') <> 'Y'
      join SpReestr r on r.ID = a.SpReestr_ID
     where coalesce(d.IsDel, 'N') <> 'Y' and r.krSpReestr_ID = v_krspreestr_id
     order by d.Appart_ID, d.BegDat
  loop
    beg := coalesce(s.BegDat, (select StartKapRemontDat from krSpSubj where ID = v_krspsubj_id),
                    to_date(GetConst('StartKapRemontDat', '20141201'), 'YYYYMMDD')::timestamp);
    continue when s.EndDat is not null and s.EndDat < beg;
    continue when exists (
      select 1 from syskrObjView k
       where k.Obj_ID = s.House and coalesce(k.EndDat, timestamp '2079-01-01') >= beg
         and coalesce(k.BegDat, timestamp '1900-01-01') <= coalesce(s.EndDat, timestamp '2079-01-01'));
    newid := gen.GetGenValue('krObj');
    insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, ChangeUser_ID, ChangeDat, LastAccess, Prim)
    values (newid, s.House, v_krspreestr_id, v_krspsubj_id, beg, s.EndDat, usr, now(), now(),
            'Включен в программу капитального ремонта с ' || to_char(beg, 'DD.MM.YYYY'));
    perform core.krProtocolAdd(v_krplatoper_id, s.House, null, v_krspsubj_id, newid, null, null, null, 0,
                               'Включен в программу с ' || to_char(beg, 'DD.MM.YYYY'));
    v_allobj := v_allobj + 1;
  end loop;
end
$$;

-- The exclusion from the programme: a programme row of the register and operator (0: any) of a
-- house, or of a premises in it, that runs past the exclusion date of the house's programme entry
-- (the house has no open entry left) ends on that date. One protocol row per row ended.
create function public.krautodelobj(
    v_krspreestr_id integer, v_krspsubj_id integer, v_krplatoper_id integer, inout v_allobj integer)
  language plpgsql
as $$
declare
  k record;
  usr integer := (select User_ID from krPlatOper where ID = v_krplatoper_id);
begin
  v_allobj := coalesce(v_allobj, 0);
  for k in
    select o.ID, o.Obj_ID, o.krSpSubj_ID, x.EndDat as OutDat
      from krObj o
      join Appart a on a.ID = o.Obj_ID
      cross join lateral (
        select max(d.EndDat) as EndDat from krSourceDoc d
         where d.Appart_ID = coalesce(a.MainObj_ID, a.ID) and coalesce(d.IsDel, 'N') <> 'Y'
        having count(*) filter (where d.EndDat is null) = 0 and count(*) > 0) x
     where o.krSpReestr_ID = v_krspreestr_id
       and (coalesce(v_krspsubj_id, 0) = 0 or o.krSpSubj_ID = v_krspsubj_id)
       and coalesce(o.EndDat, timestamp '2079-01-01') > x.EndDat
       and coalesce(o.BegDat, timestamp '1900-01-01') <= x.EndDat
     order by o.Obj_ID, o.ID
  loop
    update krObj set EndDat = k.OutDat, ChangeUser_ID = usr, ChangeDat = now(), LastAccess = now() where ID = k.ID;
    perform core.krProtocolAdd(v_krplatoper_id, k.Obj_ID, null, k.krSpSubj_ID, k.ID, null, null, null, 0,
                               'Исключен из программы с ' || to_char(k.OutDat + interval '1 day', 'DD.MM.YYYY'));
    v_allobj := v_allobj + 1;
  end loop;
end
$$;

-- A fixing of the programme data of a register and operator for the days v_begdat..v_enddat. Its
-- krFix rows hold every premises in the programme on some day of the period, and every premises the
-- previous fixing held in it, as the period's end finds them: the premises' life, area and living
-- area, address, treasury owner row, programme row and programme dates (krstartdat..krfinishdat; the
-- premises' end, a state that leaves the programme or a lost programme row end it). A first fixing
-- (none before it) is of one day, the first of a month, and records no changes. A later one compares
-- with the previous fixing: inclusions (or a changed inclusion date), exclusions (or a changed
-- exclusion date, with the grounding documents), area changes and address changes. Every fixing
-- copies the premises' own rates (the coefficient "krStavka") in force from its begin into krFixStavka,
-- and a rate the previous fixing held for a premises whose card carries none.
create function public.krstartfix(
    v_krspreestr_id integer, v_krspsubj_id integer, v_begdat timestamp, v_enddat timestamp, inout v_krfixoper_id integer)
  language plpgsql
as $$
declare
  pred krFixOper%rowtype;
  first boolean;
  fb timestamp := date_trunc('day', v_begdat);
  fe timestamp := date_trunc('day', v_enddat);
  opstart timestamp;
  kazna integer := coalesce(nullif(GetConst('Kazna_ID', '-1'), '')::integer, -1);
  koef integer := core.krStavkaKoef();
begin
  if coalesce(v_krspsubj_id, 0) = 0 then
    raise exception 'Не указан оператор!';
  end if;
  if fe is null then
    raise exception 'Дата обязательно должна быть указана!';
  end if;
  select * into pred from krFixOper
   where krSpReestr_ID = v_krspreestr_id and krSpSubj_ID = v_krspsubj_id and coalesce(IsDel, 'N') <> 'Y'
   order by EndDat desc nulls last, ID desc limit 1;
  first := not found;
  if first then
    if extract(day from fe) <> 1 then
      raise exception 'Дата первой выгрузки (фиксации) должна быть первым числом месяца';
    end if;
    fb := fe;
  else
    fb := coalesce(fb, date_trunc('day', pred.EndDat) + interval '1 day');
    if fe <= pred.EndDat then
      raise exception 'Период фиксации должен оканчиваться после последней фиксации (%)', to_char(pred.EndDat, 'DD.MM.YYYY');
    end if;
    if fb > fe then
      raise exception 'Окончание периода должно быть позже его начала и обязательно должно быть последним днем месяца';
    end if;
  end if;
  opstart := coalesce((select StartKapRemontDat from krSpSubj where ID = v_krspsubj_id),
                      to_date(GetConst('StartKapRemontDat', '20141201'), 'YYYYMMDD')::timestamp);
  v_krfixoper_id := gen.GetGenValue('krFixOper');
  insert into krFixOper (ID, DatOper, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, krFixOper_ID_Pred, IsDel, LastAccess)
  values (v_krfixoper_id, localtimestamp, v_krspreestr_id, v_krspsubj_id, fb, fe, case when first then null else pred.ID end,
          'N', now());

  insert into krFix (ID, krFixOper_ID, Obj_ID, Obj_BegDat, Obj_EndDat, S, S_BegDat, S_EndDat, LivingS, livings_begdat,
                     livings_enddat, GorodPrefix, Gorod, StreetPrefix, Street, Dom, Litera, Korpus, Kv, Room, Place_Num,
                     Kazna_ID, kazna_begdat, kazna_enddat, krobj_id, krobj_begdat, krobj_enddat, krSpSubj_ID, krSpReestr_ID,
                     krBegDat, krEndDat, SpState_ID, krstartdat, krfinishdat, isstavkachanged, LastAccess)
  select gen.GetGenValue('krFix'), v_krfixoper_id, x.Obj_ID, a.BegDat, a.EndDat, s.Val, s.BegDat, s.EndDat,
         l.Val, l.BegDat, l.EndDat, ad.GorodPrefix, ad.Gorod, ad.StreetPrefix, ad.Street, ad.Dom, ad.Litera, ad.Korpus,
         ad.Kv, ad.Room, krGetPlaceNum(ad.Kv, ad.Room), kz.ID, kz.BegDat, kz.EndDat, pr.kid, pr.kbeg, pr.kend,
         v_krspsubj_id, v_krspreestr_id, greatest(pr.st, fb), least(coalesce(pr.fin, fe), fe), a.SpState_ID, pr.st, pr.fin,
         'N', now()
    from (select k.Obj_ID from syskrObjView k join Appart a on a.ID = k.Obj_ID
           where k.krSpReestr_ID = v_krspreestr_id and k.krSpSubj_ID = v_krspsubj_id
             and a.SpReestr_ID is distinct from 61 and coalesce(a.IsDel, 'N') <> 'Y'
             and krIsKapRemont(k.Obj_ID, v_krspreestr_id, v_krspsubj_id, fb, fe) = 1
          union
          select f.Obj_ID from krFix f
           where not first and f.krFixOper_ID = pred.ID
             and coalesce(f.krfinishdat, timestamp '2079-01-01') >= coalesce(pred.BegDat, pred.EndDat)) x
    join Appart a on a.ID = x.Obj_ID
    cross join lateral (
      select greatest(min(coalesce(k.BegDat, opstart)), opstart) as st,
             case when count(k.ID) = 0 or a.SpState_ID not in (2, 21, 3) or a.SpReestr_ID is not distinct from 61
                       or (a.SpState_ID = 3 and a.EndDat is null)
                  then coalesce(pred.EndDat, fe)
                  else least(case when bool_or(k.EndDat is null) then null else max(k.EndDat) end, a.EndDat) end as fin,
             (array_agg(k.ID order by k.BegDat desc nulls last))[1] as kid,
             (array_agg(k.BegDat order by k.BegDat desc nulls last))[1] as kbeg,
             (array_agg(k.EndDat order by k.BegDat desc nulls last))[1] as kend
        from syskrObjView k
       where k.Obj_ID = x.Obj_ID and k.krSpReestr_ID = v_krspreestr_id and k.krSpSubj_ID = v_krspsubj_id
         and coalesce(k.BegDat, timestamp '1900-01-01') <= fe) pr
    left join lateral (
      select k.Val, k.BegDat, k.EndDat from Koef k
       where k.Key_ID = x.Obj_ID and k.SpKoef_ID = 1 and coalesce(k.IsDel, 'N') <> 'Y'
         and k.Arenda_ID is null and k.ArObj_ID is null and k.Owners_ID is null
         and coalesce(k.BegDat, timestamp '1900-01-01') <= fe and coalesce(k.EndDat, timestamp '2079-01-01') >= fe
       order by k.BegDat desc nulls last, k.ID desc limit 1) s on true
    left join lateral (
      select k.Val, k.BegDat, k.EndDat from Koef k
       where k.Key_ID = x.Obj_ID and k.SpKoef_ID = 7 and coalesce(k.IsDel, 'N') <> 'Y'
         and k.Arenda_ID is null and k.ArObj_ID is null and k.Owners_ID is null
         and coalesce(k.BegDat, timestamp '1900-01-01') <= fe and coalesce(k.EndDat, timestamp '2079-01-01') >= fe
       order by k.BegDat desc nulls last, k.ID desc limit 1) l on true
    left join lateral (
      select d.* from Adr d
       where d.Key_ID in (x.Obj_ID, a.MainObj_ID) and d.SpAdrType_ID = 0 and coalesce(d.IsDel, 'N') <> 'Y'
       order by (d.Key_ID = x.Obj_ID) desc, d.ID limit 1) ad on true
    left join lateral (
      select o.ID, o.BegDat, o.EndDat from Owners o
       where o.Key_ID = x.Obj_ID and o.SpOwnerType_ID = 1 and o.SpOwner_ID = kazna and coalesce(o.IsDel, 'N') <> 'Y'
         and coalesce(o.BegDat, timestamp '1900-01-01') <= fe and coalesce(o.EndDat, timestamp '2079-01-01') >= fb
       order by o.BegDat desc nulls last, o.ID desc limit 1) kz on true;

  insert into krFixStavka (ID, krFixOper_ID, Obj_ID, Main_ID, BegDat, EndDat, Val, LastAccess)
  select gen.GetGenValue('krFixStavka'), v_krfixoper_id, f.Obj_ID, f.Obj_ID, coalesce(k.BegDat, f.krstartdat), k.EndDat, k.Val,
         now()
    from krFix f join Koef k on k.Key_ID = f.Obj_ID and k.SpKoef_ID = koef and coalesce(k.IsDel, 'N') <> 'Y'
                          and k.Arenda_ID is null and k.ArObj_ID is null and k.Owners_ID is null
   where f.krFixOper_ID = v_krfixoper_id and coalesce(k.EndDat, timestamp '2079-01-01') >= fb;
  -- a rate the previous fixing held and the premises' card does not carry goes on while in force
  if not first then
    insert into krFixStavka (ID, krFixOper_ID, Obj_ID, Main_ID, BegDat, EndDat, Val, LastAccess)
    select gen.GetGenValue('krFixStavka'), v_krfixoper_id, p.Obj_ID, p.Main_ID, p.BegDat, p.EndDat, p.Val, now()
      from krFixStavka p join krFix f on f.krFixOper_ID = v_krfixoper_id and f.Obj_ID = p.Obj_ID
     where p.krFixOper_ID = pred.ID and coalesce(p.EndDat, timestamp '2079-01-01') >= fb
       and not exists (select 1 from Koef k where k.Key_ID = p.Obj_ID and k.SpKoef_ID = koef and coalesce(k.IsDel, 'N') <> 'Y'
                          and k.Arenda_ID is null and k.ArObj_ID is null and k.Owners_ID is null);
  end if;

  if first then
    return;
  end if;

  update krFix n set isstavkachanged = 'Y'
   where n.krFixOper_ID = v_krfixoper_id
     and exists (
       (select BegDat, EndDat, Val from krFixStavka where krFixOper_ID = v_krfixoper_id and Obj_ID = n.Obj_ID
        except select BegDat, EndDat, Val from krFixStavka where krFixOper_ID = pred.ID and Obj_ID = n.Obj_ID)
       union all
       (select BegDat, EndDat, Val from krFixStavka where krFixOper_ID = pred.ID and Obj_ID = n.Obj_ID
          and coalesce(EndDat, timestamp '2079-01-01') >= fb
        except select BegDat, EndDat, Val from krFixStavka where krFixOper_ID = v_krfixoper_id and Obj_ID = n.Obj_ID));

  insert into krChangeIn (ID, krFixOper_ID, Obj_ID, Obj_BegDat, Obj_EndDat, krBegDat, krEndDat, Prim, LastAccess)
  select gen.GetGenValue('krChangeIn'), v_krfixoper_id, n.Obj_ID, n.Obj_BegDat, n.Obj_EndDat, n.krstartdat, n.krfinishdat,
         case when p.ID is null then 'Объект включен в программу' else 'Изменена дата включения' end, now()
    from krFix n left join krFix p on p.krFixOper_ID = pred.ID and p.Obj_ID = n.Obj_ID
   where n.krFixOper_ID = v_krfixoper_id and coalesce(n.krfinishdat, timestamp '2079-01-01') >= fb
     and (p.ID is null or p.krstartdat is distinct from n.krstartdat or (p.krfinishdat is not null and n.krfinishdat is null));

  insert into krChangeOut (ID, krFixOper_ID, krFixOper_ID_Pred, Obj_ID, Obj_BegDat, Obj_EndDat, krBegDat, krEndDat, OutDocOsn,
                           Prim, LastAccess)
  select gen.GetGenValue('krChangeOut'), v_krfixoper_id, pred.ID, n.Obj_ID, n.Obj_BegDat, n.Obj_EndDat, n.krstartdat,
         n.krfinishdat, left(krGetOutDocOsn(n.Obj_ID), 1024),
         case when p.krfinishdat is null then 'Объект исключен из программы' else 'Изменена дата исключения' end, now()
    from krFix n join krFix p on p.krFixOper_ID = pred.ID and p.Obj_ID = n.Obj_ID
   where n.krFixOper_ID = v_krfixoper_id and n.krfinishdat is not null and n.krfinishdat <= fe
     and p.krfinishdat is distinct from n.krfinishdat;

  insert into krChangeS (ID, krFixOper_ID, Obj_ID, S, S_BegDat, S_EndDat, LivingS, LivingS_BegDat, LivingS_EndDat, Prim,
                         LastAccess)
  select gen.GetGenValue('krChangeS'), v_krfixoper_id, n.Obj_ID, n.S, coalesce(n.S_BegDat, fb), n.S_EndDat, n.LivingS,
         n.livings_begdat, n.livings_enddat, 'Изменение площади', now()
    from krFix n join krFix p on p.krFixOper_ID = pred.ID and p.Obj_ID = n.Obj_ID
   where n.krFixOper_ID = v_krfixoper_id and coalesce(n.krfinishdat, timestamp '2079-01-01') >= fb
     and (p.S is distinct from n.S or p.LivingS is distinct from n.LivingS);

  insert into krChangeAdr (ID, krFixOper_ID, Obj_ID, GorodPrefix, Gorod, StreetPrefix, Street, Dom, Litera, Korpus, Kv, Room,
                           Place_Num, Prim, LastAccess)
  select gen.GetGenValue('krChangeAdr'), v_krfixoper_id, n.Obj_ID, n.GorodPrefix, n.Gorod, n.StreetPrefix, n.Street, n.Dom,
         n.Litera, n.Korpus, n.Kv, n.Room, n.Place_Num, 'Изменение адреса', now()
    from krFix n join krFix p on p.krFixOper_ID = pred.ID and p.Obj_ID = n.Obj_ID
   where n.krFixOper_ID = v_krfixoper_id and coalesce(n.krfinishdat, timestamp '2079-01-01') >= fb
     and (p.GorodPrefix, p.Gorod, p.StreetPrefix, p.Street, p.Dom, p.Litera, p.Korpus, p.Kv, p.Room)
         is distinct from (n.GorodPrefix, n.Gorod, n.StreetPrefix, n.Street, n.Dom, n.Litera, n.Korpus, n.Kv, n.Room);
end
$$;

-- The rollback of the last fixing of its register and operator: what it recorded goes, and the
-- fixing is marked deleted, so the previous one is the last again.
create function public.krotkatfix(v_krfixoper_id integer, v_deluser_id integer) returns void
  language plpgsql
as $$
declare
  f krFixOper%rowtype;
begin
  select * into f from krFixOper where ID = v_krfixoper_id and coalesce(IsDel, 'N') <> 'Y' for update;
  if not found then
    raise exception 'Операция фиксации с кодом % не найдена', v_krfixoper_id;
  end if;
  if exists (select 1 from krFixOper s
              where s.ID <> f.ID and coalesce(s.IsDel, 'N') <> 'Y'
                and s.krSpReestr_ID is not distinct from f.krSpReestr_ID and s.krSpSubj_ID is not distinct from f.krSpSubj_ID
                and (s.krFixOper_ID_Pred = f.ID or coalesce(s.EndDat, timestamp '2079-01-01') > coalesce(f.EndDat, timestamp '2079-01-01'))) then
    raise exception 'Возможен откат только последней операции выгрузки (фиксации)';
  end if;
  delete from krFixStavka where krFixOper_ID = f.ID;
  delete from krChangeAdr where krFixOper_ID = f.ID;
  delete from krChangeS where krFixOper_ID = f.ID;
  delete from krChangeOut where krFixOper_ID = f.ID;
  delete from krChangeIn where krFixOper_ID = f.ID;
  delete from krFix where krFixOper_ID = f.ID;
  update krFixOper set IsDel = 'Y', DelUser_ID = v_deluser_id, DelDat = localtimestamp, LastAccess = now() where ID = f.ID;
end
$$;
