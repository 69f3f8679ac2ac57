-- The system's own penalty accrual: for every unit (tenant, or contract and tenant; per budget code where
-- the register works by codes) the rent debts and payments since its last balance are walked in date
-- order; each stretch of a debt carries the daily rate of its coefficient (or the contract's own rate),
-- and the penalty and interest not yet accrued are written on the date.

-- The start date's first work date (on or after it; going back, the last on or before it)
-- moved by that many work dates of the calendar, forwards with direction 1 or none, else backwards;
-- null when the calendar does not reach so far.
create function public.GetWorkDateFromDat(V_StartDate date, V_CountDays bigint, V_Napr integer default 1) returns date
  language sql stable
as $$
  select case when V_CountDays < 0 then null
              when coalesce(V_Napr, 1) = 1 then
                (select w.d from (select distinct x.WorkDate::date as d from Workdays x
                                   where x.WorkDate >= V_StartDate and coalesce(x.IsDel, 'N') <> 'Y') w
                  order by w.d offset V_CountDays limit 1)
              else
                (select w.d from (select distinct x.WorkDate::date as d from Workdays x
                                   where x.WorkDate < V_StartDate + 1 and coalesce(x.IsDel, 'N') <> 'Y') w
                  order by w.d desc offset V_CountDays limit 1) end
$$;

-- The day penalties of a due date start on when they count in work days: the first work date on or
-- after it; a day outside the calendar stays as it is.
create function core.PenjaWorkDay(v_dat date) returns date
  language sql stable
as $$
  select case when v_dat < (select min(w.WorkDate)::date from Workdays w) then v_dat
              else coalesce(GetWorkDateFromDat(v_dat, 0, 1), v_dat) end
$$;

-- Days from ABeg to AEnd, both counted; with the 30-day rule a whole month counts 30 days, a first month
-- running to its end from day d 30 - d + 1, any other broken month its own days.
create function public.DateDiffForFi(v_beg date, v_end date, v_eq30 boolean) returns integer
  language plpgsql immutable
as $$
declare
  v_m date;
  v_me date;
  v_s date;
  v_e date;
  v_n integer := 0;
begin
  if v_beg is null or v_end is null or v_end < v_beg then
    return 0;
  end if;
  if not coalesce(v_eq30, false) then
    return v_end - v_beg + 1;
  end if;
  v_m := date_trunc('month', v_beg)::date;
  while v_m <= v_end loop
    v_me := (v_m + interval '1 month - 1 day')::date;
    v_s := greatest(v_m, v_beg);
    v_e := least(v_me, v_end);
    v_n := v_n + case when v_s = v_m and v_e = v_me then 30
                      when v_e = v_me then greatest(30 - extract(day from v_s)::integer + 1, 0)
                      else v_e - v_s + 1 end;
    v_m := (v_m + interval '1 month')::date;
  end loop;
  return v_n;
end
$$;

-- The first penalty day of an accrual of a period: the period's penalty day when it has one, else the
-- accrual date. From the date of the constant DatForUseWorkDays on it moves to a working day first and
-- then a day on; before that date in the opposite order. Accruals from DatNachPenjaFromNextNachApDay on
-- always start a day after. The period's own fields and the two constants come as values: the walk
-- runs it for every accrual, and a query or constant read per call was most of its time.
create function core.PenjaFirstDay(v_day integer, v_addyear integer, v_mes integer, v_god integer, v_dat date,
  v_workday boolean, v_nextday boolean, v_month integer, v_wfrom date, v_nfrom date)
  returns date
  language plpgsql stable
as $$
declare
  v_d date := v_dat;
  v_y integer;
  v_m integer;
  v_next boolean := coalesce(v_nextday, false) or (v_nfrom is not null and v_dat >= v_nfrom);
begin
  if coalesce(v_day, 0) > 0 and v_god is not null then
    v_y := v_god + coalesce(v_addyear, 0);
    v_m := coalesce(nullif(v_mes, 0), v_month, extract(month from v_dat)::integer);
    v_d := make_date(v_y, v_m, least(v_day, extract(day from make_date(v_y, v_m, 1) + interval '1 month - 1 day')::integer));
  end if;
  if v_d >= v_wfrom then
    if v_workday then v_d := core.PenjaWorkDay(v_d); end if;
    if v_next then v_d := v_d + 1; end if;
  else
    if v_next then v_d := v_d + 1; end if;
    if v_workday then v_d := core.PenjaWorkDay(v_d); end if;
  end if;
  return v_d;
end
$$;

-- The two constants of the first penalty day.
create function core.PenjaWorkDaysFrom() returns date
  language sql stable
as $$
  select coalesce(nullif(GetConst('DatForUseWorkDays', ''), '')::date, '1900-01-01')
$$;

create function core.PenjaNextDayFrom() returns date
  language sql stable
as $$
  select nullif(GetConst('DatNachPenjaFromNextNachApDay', ''), '')::date
$$;

create function public.UGetFirstDayPenja(v_spperiod_id integer, v_god integer, v_dat date, v_workday boolean,
  v_nextday boolean, v_month integer default null)
  returns date
  language sql stable
as $$
  select core.PenjaFirstDay(p.NachPenjaDay, p.NachPenjaAddYear, p.NachPenjaMes, v_god, v_dat, v_workday, v_nextday,
                            v_month, core.PenjaWorkDaysFrom(), core.PenjaNextDayFrom())
    from (select 1) x left join SpPeriod p on p.ID = v_spperiod_id
$$;

-- The same, for a contract whose accruals begin on ANachBeg: while the day falls before that start it is
-- taken from the following periods of the period's kind (at most 60, past the last into the next year),
-- and never before the start. The kind's periods are read once.
create function core.PenjaFirstDayEx(v_spperiod_id integer, v_god integer, v_dat date, v_workday boolean,
  v_nextday boolean, v_nachbeg date, v_wfrom date, v_nfrom date)
  returns date
  language plpgsql stable
as $$
declare
  v_p record;
  v_d date;
  v_d0 date;
  v_ids integer[];
  v_nums integer[];
  v_begs integer[];
  v_days integer[];
  v_adds integer[];
  v_mess integer[];
  v_k integer;
  v_j integer;
  v_n integer := 0;
  v_y integer := v_god;
begin
  select p.SpPeriodType_ID, p.NachPenjaDay, p.NachPenjaAddYear, p.NachPenjaMes into v_p
    from SpPeriod p where p.ID = v_spperiod_id;
  v_d := core.PenjaFirstDay(v_p.NachPenjaDay, v_p.NachPenjaAddYear, v_p.NachPenjaMes, v_god, v_dat, v_workday,
                            v_nextday, null, v_wfrom, v_nfrom);
  if v_nachbeg is null or v_d >= v_nachbeg or v_y is null then
    return greatest(v_d, coalesce(v_nachbeg, v_d));
  end if;
  -- A period without a penalty day gives the accrual's own day, already found before the start: when no
  -- period of the kind has one, the walk cannot reach the start (an accrual of years before the contract
  -- walked all 60 periods for nothing).
  if not exists (select 1 from SpPeriod p where p.SpPeriodType_ID = v_p.SpPeriodType_ID and p.NachPenjaDay > 0) then
    return v_nachbeg;
  end if;
  v_d0 := core.PenjaFirstDay(null, null, null, v_god, v_dat, v_workday, v_nextday, null, v_wfrom, v_nfrom);
  select array_agg(p.ID order by p.NumPeriod, p.ID), array_agg(p.NumPeriod order by p.NumPeriod, p.ID),
         array_agg(p.BegMes order by p.NumPeriod, p.ID), array_agg(p.NachPenjaDay order by p.NumPeriod, p.ID),
         array_agg(p.NachPenjaAddYear order by p.NumPeriod, p.ID), array_agg(p.NachPenjaMes order by p.NumPeriod, p.ID)
    into v_ids, v_nums, v_begs, v_days, v_adds, v_mess
    from SpPeriod p where p.SpPeriodType_ID = v_p.SpPeriodType_ID;
  v_k := array_position(v_ids, v_spperiod_id);
  while v_k is not null and v_d < v_nachbeg and v_n < 60 loop
    v_n := v_n + 1;
    -- the next period by number; none after the last: the kind's first, a year on
    v_j := v_k + 1;
    while v_j <= cardinality(v_ids) and not coalesce(v_nums[v_j] > v_nums[v_k], false) loop
      v_j := v_j + 1;
    end loop;
    if v_j > cardinality(v_ids) then
      v_y := v_y + 1;
      v_j := 1;
    end if;
    v_k := v_j;
    if coalesce(v_days[v_k], 0) > 0 then
      v_d := core.PenjaFirstDay(v_days[v_k], v_adds[v_k], v_mess[v_k], v_y, v_dat, v_workday, v_nextday, v_begs[v_k],
                                v_wfrom, v_nfrom);
    else
      v_d := v_d0;
    end if;
  end loop;
  return greatest(v_d, v_nachbeg);
end
$$;

create function public.UGetFirstDayPenjaEx(v_spperiod_id integer, v_god integer, v_dat date, v_workday boolean,
  v_nextday boolean, v_nachbeg date)
  returns date
  language sql stable
as $$
  select core.PenjaFirstDayEx(v_spperiod_id, v_god, v_dat, v_workday, v_nextday, v_nachbeg, core.PenjaWorkDaysFrom(),
                              core.PenjaNextDayFrom())
$$;

-- A number as the explanations show it: no trailing zeros.
create function core.PenjaNumText(v_val numeric) returns text
  language sql immutable
as $$
  select case when position('.' in v_val::text) > 0 then rtrim(rtrim(v_val::text, '0'), '.') else v_val::text end
$$;

-- The values of a coefficient over a stretch: each value period it crosses (floating), or the value
-- valid on the stretch's end for the whole stretch (fixed).
create function public.AvgBankRateForPer(v_spkoef_id integer, v_beg date, v_end date, v_fixed boolean)
  returns table (B date, E date, Val numeric)
  language sql stable
as $$
  select greatest(coalesce(k.BegDat, '1900-01-01')::date, v_beg), least(coalesce(k.EndDat, '2079-01-01')::date, v_end),
         k.Val
    from SpKoefK k
   where k.Sp_ID = v_spkoef_id and not v_fixed
     and coalesce(k.BegDat, '1900-01-01')::date <= v_end and coalesce(k.EndDat, '2079-01-01')::date >= v_beg
  union all
  select v_beg, v_end, core.KoefRefVal(v_spkoef_id, v_end::timestamp) where v_fixed
   order by 1
$$;

-- One line of a penalty's explanation: the days, then the debt, the rate (daily, or yearly over its
-- denominator when show_transcript_penalties is 1), the days and the sum.
create function core.PenjaLineOf(v_beg date, v_end date, v_days integer, v_debt numeric, v_val numeric, v_den integer,
  v_daily numeric, v_part numeric, v_transcript boolean)
  returns text
  language sql stable
as $$
  select 'C ' || to_char(v_beg, 'DD.MM.YYYY') || 'г. по ' || to_char(v_end, 'DD.MM.YYYY') || 'г.-' || v_days || 'дн.'
         || E'\r\n' || SumToStr(v_debt) || ' руб.*'
         || case when v_transcript
                 then core.PenjaNumText(v_val) || '%' || case when v_den <> 1 then '/' || v_den else '' end
                 else core.PenjaNumText(v_daily) || '%' end
         || '*' || v_days || ' дн.=' || SumToStr(v_part) || ' руб.'
$$;

-- The same, reading the constant.
create function core.PenjaLine(v_beg date, v_end date, v_days integer, v_debt numeric, v_val numeric, v_den integer,
  v_daily numeric, v_part numeric)
  returns text
  language sql stable
as $$
  select core.PenjaLineOf(v_beg, v_end, v_days, v_debt, v_val, v_den, v_daily, v_part,
                          GetConst('show_transcript_penalties', '0') = '1')
$$;

-- The penalty (or, with AInterest, the interest) of a debt over days from ABeg to AEnd. The contract's
-- own rates (group 1 penalties, group 2 interest; a subject's own first when CanIndividualPenjaStavka
-- is 'Y') cover their stretches with their denominator, rounding and day rule; the days between them
-- take the coefficient given. Each part: debt * round(rate / denominator, digits) / 100 * days, with an
-- explanation line; a denominator of 0 is the days of the part's year. A contract's interest rate marked
-- UVvicePE stands, for a penalty, in place of its coefficient over its days; that part is given apart.
-- The housing rule (AHousing 1) from 2016 on, at the rate of the stretch's end: the first 30 days of the
-- debt from ADebtStart are free, days 31-90 run at 1/300, later days at 1/130; AHousing 2: 60 free days,
-- then 1/300.
create function public.CalcPenja(v_debt numeric, v_beg date, v_end date, v_arenda_id integer, v_subj_id integer,
  v_interest boolean, v_spkoef_id integer, v_down integer, v_fixed boolean, v_digits integer, v_eq30 boolean,
  v_debtstart date default null, v_housing integer default 0, out v_penja numeric, out v_days integer,
  out v_text text, out v_vice numeric, out v_vicetext text)
  language plpgsql stable
as $$
declare
  v_hfrom constant date := '2016-01-01';
  v_oldfirst boolean := GetConst('Penja_Hrono_UnachPlat_Prim', 'N') = 'Y';
  v_fixref boolean := GetConst('FixStavkaForStRef', 'N') = 'Y';
  v_bysubj boolean := GetConst('CanIndividualPenjaStavka', 'N') = 'Y';
  v_refrate boolean := exists (select 1 from SpKoef s where s.ID = v_spkoef_id and s.WorkName = 'RefinancingRate');
  s record;
  c_s refcursor;
  v_own boolean;
  r record;
  v_y integer;
  v_pb date;
  v_pe date;
  v_den integer;
  v_daily numeric;
  v_n integer;
  v_part numeric;
  v_line text;
begin
  v_penja := 0; v_days := 0; v_text := ''; v_vice := 0; v_vicetext := '';
  if coalesce(v_debt, 0) <= 0 or v_end < v_beg then
    return;
  end if;
  if coalesce(v_housing, 0) > 0 and v_debtstart is not null and v_end >= v_hfrom then
    if v_beg < v_hfrom then
      select * into r from CalcPenja(v_debt, v_beg, v_hfrom - 1, v_arenda_id, v_subj_id, v_interest, v_spkoef_id, v_down,
                                     v_fixed, v_digits, v_eq30);
      v_penja := r.v_penja; v_days := r.v_days; v_text := r.v_text;
    end if;
    v_daily := core.KoefRefVal(v_spkoef_id, v_end::timestamp);
    for r in
      select greatest(x.B, v_beg, v_hfrom) as B, least(x.E, v_end) as E, x.Den
        from (values (v_debtstart + case when v_housing = 2 then 60 else 30 end,
                      case when v_housing = 2 then date '2079-01-01' else v_debtstart + 89 end, 300),
                     (v_debtstart + 90, case when v_housing = 2 then v_debtstart - 1 else date '2079-01-01' end, 130)) x(B, E, Den)
       where greatest(x.B, v_beg, v_hfrom) <= least(x.E, v_end)
       order by 1
    loop
      continue when v_daily is null;
      v_n := r.E - r.B + 1;
      v_part := v_debt * round(v_daily / r.Den, v_digits) / 100 * v_n;
      v_penja := v_penja + v_part;
      v_days := v_days + v_n;
      v_line := core.PenjaLine(r.B, r.E, v_n, v_debt, v_daily, r.Den, round(v_daily / r.Den, v_digits), v_part);
      v_text := case when v_oldfirst then SetTextStr(v_text, v_line) else SetTextStr(v_line, v_text) end;
    end loop;
    return;
  end if;
  -- without rates of the contract's own the stretch is one part at the coefficient: the rate query's
  -- set-up cost more than the rest of a short stretch
  v_own := exists (
      select 1
        from AllKoefView k
        join SpKoef sk on sk.ID = k.SpKoef_ID
       cross join lateral (select k.sysSpGroup_ID = 2 and coalesce(k.UVvicePE, 'N') = 'Y' as Vice) x
       where coalesce(v_arenda_id, 0) <> 0 and (k.Key_ID = v_arenda_id or k.Arenda_ID = v_arenda_id)
         and sk.Ur = 10 and coalesce(k.IsDel, 'N') <> 'Y'
         and case when v_interest then k.sysSpGroup_ID = 2 and not x.Vice else k.sysSpGroup_ID = 1 or x.Vice end
         and (k.UrFiz_ID is null or (v_bysubj and k.UrFiz_ID = v_subj_id))
         and coalesce(k.BegDat, '1900-01-01')::date <= v_end and coalesce(k.EndDat, '2079-01-01')::date >= v_beg);
  if v_own then
    open c_s for
      with ind as (
        select row_number() over (order by x.Vice desc, (k.UrFiz_ID is not null) desc, k.BegDat desc nulls last,
                                           k.ID desc) as Pr,
               greatest(coalesce(k.BegDat, '1900-01-01')::date, v_beg) as B,
               least(coalesce(k.EndDat, '2079-01-01')::date, v_end) as E, k.Val, k.S, k.RoundedTo, k.Equal_Parts,
               k.FixStavkaOnRDat, x.Vice
          from AllKoefView k
          join SpKoef sk on sk.ID = k.SpKoef_ID
         cross join lateral (select k.sysSpGroup_ID = 2 and coalesce(k.UVvicePE, 'N') = 'Y' as Vice) x
         where coalesce(v_arenda_id, 0) <> 0 and (k.Key_ID = v_arenda_id or k.Arenda_ID = v_arenda_id)
           and sk.Ur = 10 and coalesce(k.IsDel, 'N') <> 'Y'
           and case when v_interest then k.sysSpGroup_ID = 2 and not x.Vice else k.sysSpGroup_ID = 1 or x.Vice end
           and (k.UrFiz_ID is null or (v_bysubj and k.UrFiz_ID = v_subj_id))
           and coalesce(k.BegDat, '1900-01-01')::date <= v_end and coalesce(k.EndDat, '2079-01-01')::date >= v_beg),
      pts as (select v_beg as D union select i.B from ind i union select i.E + 1 from ind i union select v_end + 1),
      seg as (select p.D as B, lead(p.D) over (order by p.D) - 1 as E from pts p),
      pick as (
        select g.B, g.E, (select i.Pr from ind i where i.B <= g.B and i.E >= g.B order by i.Pr limit 1) as Pr
          from seg g where g.E is not null and g.B <= v_end),
      isl as (
        select k.*, sum(case when k.Pr is not distinct from k.PrevPr then 0 else 1 end) over (order by k.B) as G
          from (select p.*, lag(p.Pr) over (order by p.B) as PrevPr from pick p) k)
      select min(l.B) as B, max(l.E) as E, i.Pr, i.Val, i.S, i.RoundedTo, i.Equal_Parts, i.FixStavkaOnRDat,
             coalesce(i.Vice, false) as Vice
        from isl l left join ind i on i.Pr = l.Pr
       group by l.G, i.Pr, i.Val, i.S, i.RoundedTo, i.Equal_Parts, i.FixStavkaOnRDat, i.Vice
       order by 1;
  else
    -- the row the query gives for such a stretch, its columns of the rates' own types: the loop's
    -- statements are planned once a session for the record's types
    open c_s for
    select v_beg as B, v_end as E, null::bigint as Pr, k.Val, k.S, k.RoundedTo, k.Equal_Parts, k.FixStavkaOnRDat,
           false as Vice
      from (select 1) o left join AllKoefView k on false;
  end if;
  loop
    fetch c_s into s;
    exit when not found;
    for r in
      select s.B, s.E, s.Val where s.Pr is not null and s.Val is not null
      union all
      select v.B, v.E, v.Val
        from public.AvgBankRateForPer(v_spkoef_id, s.B, s.E,
                                  case when s.Pr is null then v_fixed
                                       else s.FixStavkaOnRDat = 'Y' or (v_fixref and s.S = 360) end) v
       where s.Pr is null or s.Val is null
       order by 1
    loop
      continue when r.Val is null;
      v_y := extract(year from r.B)::integer;
      loop
        v_pb := greatest(r.B, make_date(v_y, 1, 1));
        v_pe := least(r.E, make_date(v_y, 12, 31));
        exit when v_pb > r.E;
        v_den := case when s.Pr is null then v_down else coalesce(s.S, v_down)::integer end;
        if coalesce(v_den, 0) = 0 then
          v_den := make_date(v_y + 1, 1, 1) - make_date(v_y, 1, 1);
        else
          -- only a year-long denominator needs a cut at the new year
          v_pe := r.E;
        end if;
        v_daily := round(r.Val / v_den, coalesce(case when s.Pr is not null then s.RoundedTo end, v_digits));
        v_n := DateDiffForFi(v_pb, v_pe, case when s.Pr is not null then coalesce(s.Equal_Parts, false)
                                              else v_eq30 and (v_interest or v_refrate) end);
        v_part := v_debt * v_daily / 100 * v_n;
        v_days := v_days + v_n;
        v_line := core.PenjaLine(v_pb, v_pe, v_n, v_debt, r.Val, v_den, v_daily, v_part);
        if s.Vice then
          v_vice := v_vice + v_part;
          v_vicetext := case when v_oldfirst then SetTextStr(v_vicetext, v_line) else SetTextStr(v_line, v_vicetext) end;
        else
          v_penja := v_penja + v_part;
          v_text := case when v_oldfirst then SetTextStr(v_text, v_line) else SetTextStr(v_line, v_text) end;
        end if;
        exit when v_pe >= r.E;
        v_y := v_y + 1;
      end loop;
    end loop;
  end loop;
  close c_s;
end
$$;

-- A coefficient's value periods as a walk keeps them: the days each covers, ordered by its first day,
-- with the latest last day up to each period (a stretch's first period is found by halving).
create function core.PenjaKoefPeriods(v_spkoef_id integer, out v_b date[], out v_e date[], out v_maxe date[],
  out v_val numeric[])
  language sql stable
as $$
  select coalesce(array_agg(x.B order by x.N), '{}'), coalesce(array_agg(x.E order by x.N), '{}'),
         coalesce(array_agg(x.M order by x.N), '{}'), coalesce(array_agg(x.Val order by x.N), '{}')
    from (select coalesce(k.BegDat, '1900-01-01')::date as B, coalesce(k.EndDat, '2079-01-01')::date as E, k.Val,
                 row_number() over w as N, max(coalesce(k.EndDat, '2079-01-01')::date) over w as M
            from SpKoefK k
           where k.Sp_ID = v_spkoef_id
          window w as (order by coalesce(k.BegDat, '1900-01-01')::date, k.ID)) x
$$;

-- A stretch of a debt at the coefficient alone (a contract without rates of its own, outside the
-- housing rule), as CalcPenja counts it, from the value periods read once for the walk: a walk meets
-- hundreds of stretches, and the queries of each were most of its time. AEq30 is already the 30-day
-- rule of the stretch (interest, or a refinancing-rate penalty).
create function core.PenjaAtKoef(v_debt numeric, v_beg date, v_end date, v_spkoef_id integer, v_kb date[],
  v_ke date[], v_kmaxe date[], v_kval numeric[], v_down integer, v_fixed boolean, v_digits integer, v_eq30 boolean,
  v_transcript boolean, v_oldfirst boolean, out v_penja numeric, out v_days integer, out v_text text,
  out v_vice numeric, out v_vicetext text)
  language plpgsql stable
as $$
declare
  v_cnt integer := cardinality(v_kb);
  v_lo integer;
  v_hi integer;
  v_mid integer;
  v_i integer;
  v_rb date;
  v_re date;
  v_rv numeric;
  v_y integer;
  v_pb date;
  v_pe date;
  v_den integer;
  v_daily numeric;
  v_n integer;
  v_part numeric;
  v_line text;
begin
  v_penja := 0; v_days := 0; v_text := ''; v_vice := 0; v_vicetext := '';
  if coalesce(v_debt, 0) <= 0 or v_end < v_beg then
    return;
  end if;
  if v_fixed then
    v_lo := 0; v_cnt := 0;
  else
    -- the first period that can reach the stretch: every one before it ends earlier
    v_lo := 1; v_hi := v_cnt + 1;
    while v_lo < v_hi loop
      v_mid := (v_lo + v_hi) / 2;
      if v_kmaxe[v_mid] >= v_beg then v_hi := v_mid; else v_lo := v_mid + 1; end if;
    end loop;
  end if;
  v_i := v_lo;
  loop
    if v_fixed then
      -- the value valid on the stretch's end, for the whole stretch
      exit when v_i > 0;
      v_rb := v_beg; v_re := v_end; v_rv := core.KoefRefVal(v_spkoef_id, v_end::timestamp);
    else
      exit when v_i > v_cnt or v_kb[v_i] > v_end;
      v_rb := greatest(v_kb[v_i], v_beg); v_re := least(v_ke[v_i], v_end); v_rv := v_kval[v_i];
      if v_ke[v_i] < v_beg then
        v_rv := null;
      end if;
    end if;
    v_i := v_i + 1;
    continue when v_rv is null;
    v_y := extract(year from v_rb)::integer;
    loop
      v_pb := greatest(v_rb, make_date(v_y, 1, 1));
      v_pe := least(v_re, make_date(v_y, 12, 31));
      exit when v_pb > v_re;
      v_den := v_down;
      if coalesce(v_den, 0) = 0 then
        v_den := make_date(v_y + 1, 1, 1) - make_date(v_y, 1, 1);
      else
        -- only a year-long denominator needs a cut at the new year
        v_pe := v_re;
      end if;
      v_daily := round(v_rv / v_den, v_digits);
      v_n := DateDiffForFi(v_pb, v_pe, v_eq30);
      v_part := v_debt * v_daily / 100 * v_n;
      v_days := v_days + v_n;
      v_line := core.PenjaLineOf(v_pb, v_pe, v_n, v_debt, v_rv, v_den, v_daily, v_part, v_transcript);
      v_penja := v_penja + v_part;
      v_text := case when v_oldfirst then SetTextStr(v_text, v_line) else SetTextStr(v_line, v_text) end;
      exit when v_pe >= v_re;
      v_y := v_y + 1;
    end loop;
  end loop;
end
$$;

-- Whether a row's document is a write-off basis (direction 9 or the work name OsnovanieSpisaniya).
create function core.PenjaWriteOffDoc(v_docs_id integer) returns boolean
  language sql stable
as $$
  select coalesce((select d.SpDocNapr_ID = 9 or n.WorkName = 'OsnovanieSpisaniya'
                     from Docs d left join SpDocNapr n on n.ID = d.SpDocNapr_ID
                    where d.ID = v_docs_id), false)
$$;

-- The scheme of a contract on a date: its scheme history, else the contract's scheme.
create function core.PenjaThreme(v_arenda_id integer, v_dat date) returns integer
  language sql stable
as $$
  select coalesce((select u.SpUNPThreme_ID from UNPThreme u
                    where u.Key_ID = v_arenda_id and coalesce(u.BegDat, '1900-01-01')::date <= v_dat
                      and coalesce(u.EndDat, '2079-01-01')::date >= v_dat
                    order by u.BegDat desc nulls last, u.ID desc limit 1),
                  (select a.SpUNPThreme_ID from AllArendaTableView a where a.ID = v_arenda_id))
$$;

-- The penalty of one kind already accrued for a unit (and code) from the start to the day before the
-- calculation date. A write-off by a court or a basis document does not lower it; a positive one counts
-- until the date of NotUseSudPenjaInPredSumDat.
create function core.GetPredPenjaSum(v_reestr integer, v_subj_id integer, v_arenda_id integer, v_bykbk boolean,
  v_kbk integer, v_kind integer, v_start date, v_dat date, v_state integer) returns numeric
  language sql stable
as $$
  select coalesce(sum(case when n.Docs_ID is not null and core.PenjaWriteOffDoc(n.Docs_ID)
                                and (n.Summa < 0 or n.Dat::date >= c.SudDat) then 0 else n.Summa end), 0)
    from UNachPlat n
   cross join (select coalesce(nullif(GetConst('NotUseSudPenjaInPredSumDat', ''), '')::date, '2079-01-01') as SudDat) c
   where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = v_subj_id and n.Arenda_ID is not distinct from v_arenda_id
     and n.SpUNPType_ID = v_kind and (not v_bykbk or n.SpKBK_ID is not distinct from v_kbk)
     and n.Dat::date >= v_start and n.Dat::date < v_dat and n.SpUNPState_ID in (2, v_state)
$$;

-- Writes the row of one kind on the calculation date for a unit (and code): the computed sum less what
-- was accrued since the start. A row entered by hand on the date wins; with AOnlyNonZero nothing is
-- written or said while the computed, earlier and old sums are all 0.
create function core.DoNachPenja(v_reestr integer, v_subj_id integer, v_arenda_id integer, v_bykbk boolean,
  v_kbk integer, v_kind integer, v_start date, v_dat date, v_total numeric, v_text text, v_regim integer,
  v_realnach integer, v_state integer, v_platoper_id integer, v_user_id integer, v_prefix text, v_onlynonzero boolean,
  out v_new numeric, out v_changed boolean, out v_row integer, out v_note text, out v_warn text, out v_err text)
  language plpgsql
as $$
declare
  v_already numeric;
  v_expl text;
  v_old record;
  v_deleted integer;
  v_found integer;
begin
  v_new := 0; v_changed := false; v_row := null; v_note := ''; v_warn := ''; v_err := '';
  -- only a run that writes needs the unit's rows kept apart (an estimate would make the table for nothing)
  if v_realnach = 1 then
    if to_regclass('pg_temp.t_penja_unit') is null then
      create temp table t_penja_unit (ID integer) on commit drop;
    end if;
    truncate t_penja_unit;
    insert into t_penja_unit
    select n.ID from UNachPlat n
     where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = v_subj_id and n.Arenda_ID is not distinct from v_arenda_id
       and n.SpUNPType_ID = v_kind and (not v_bykbk or n.SpKBK_ID is not distinct from v_kbk);
  end if;
  if v_realnach = 1 and v_regim in (1, 3) then
    select count(*) filter (where coalesce(n.IsManual, 'N') <> 'Y'), count(*) into v_deleted, v_found
      from UNachPlat n join t_penja_unit u on u.ID = n.ID
     where n.Dat::date between v_start and v_dat and n.SpUNPState_ID in (2, v_state);
    if exists (select 1 from UNachPlat n join t_penja_unit u on u.ID = n.ID
                where n.Dat::date = v_dat and n.IsManual = 'Y') then
      v_warn := SetTextStr(v_warn, v_prefix || 'Предыдущие начисления в количестве ' || v_deleted || ' штук не удалены, '
                                   || 'так как начисления на дату расчета защищены от изменения приоритетом ручного ввода');
    elsif v_found > 0 then
      delete from UNachPlat n using t_penja_unit u
       where u.ID = n.ID and n.Dat::date between v_start and v_dat and n.SpUNPState_ID in (2, v_state)
         and coalesce(n.IsManual, 'N') <> 'Y';
      delete from t_penja_unit u where not exists (select 1 from UNachPlat n where n.ID = u.ID);
      v_note := SetTextStr(v_note, v_prefix || 'удалены старые начисления (' || v_deleted || ' из ' || v_found || ')');
      v_changed := v_deleted > 0;
    end if;
  end if;
  v_already := core.GetPredPenjaSum(v_reestr, v_subj_id, v_arenda_id, v_bykbk, v_kbk, v_kind, v_start, v_dat, v_state);
  v_new := v_total - v_already;
  select n.ID, n.Summa, n.IsManual into v_old
    from UNachPlat n
   where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = v_subj_id and n.Arenda_ID is not distinct from v_arenda_id
     and n.SpUNPType_ID = v_kind and (not v_bykbk or n.SpKBK_ID is not distinct from v_kbk) and n.Dat::date = v_dat
   order by n.IsManual = 'Y' desc, n.ID desc limit 1;
  if v_onlynonzero and v_total = 0 and v_already = 0 and coalesce(v_old.Summa, 0) = 0 then
    v_new := 0;
    return;
  end if;
  v_expl := left(SumToStr(v_new) || '=' || SumToStr(v_total) || '-' || SumToStr(v_already)
                 || ' Период расчета - с ' || to_char(v_start, 'DD.MM.YYYY') || ' по ' || to_char(v_dat, 'DD.MM.YYYY')
                 || E'\r\n' || v_text, 7900);
  if v_old.ID is null then
    if v_new <> 0 or GetConst('DoNachPenja0', 'N') = 'Y' then
      if v_realnach = 1 then
        v_row := gen.GetGenValue('UNachPlat');
        insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpKBK_ID, SpUNPState_ID, UPlatOper_ID,
                               UPlatOper_ID_Last, SpUNPType_ID, Dat, Summa, Prim, User_ID, ChangeDat, LastAccess)
        values (v_row, v_reestr, v_arenda_id, v_subj_id, case when v_bykbk then v_kbk end, v_state, v_platoper_id,
                v_platoper_id, v_kind, v_dat, v_new, v_expl, v_user_id, localtimestamp, localtimestamp);
      end if;
      if v_new < 0 then
        v_warn := SetTextStr(v_warn, 'Начислена отрициательная сумма ' || SumToStr(v_new) || ' руб. ('
                                     || v_prefix || 'дата ' || to_char(v_dat, 'DD.MM.YYYY') || ')');
      end if;
      v_note := SetTextStr(v_note, v_prefix || 'начислено ' || SumToStr(v_new) || ' руб.');
      v_changed := true;
    end if;
  elsif v_old.IsManual = 'Y' then
    if v_old.Summa <> v_new then
      v_err := SetTextStr(v_err, 'В результате приоритета ручного ввода оставлено старое значение '
                                 || SumToStr(v_old.Summa) || ' руб., которое не совпадает с рассчитанным '
                                 || SumToStr(v_new)
                                 || case when v_prefix <> '' then ' (' || rtrim(v_prefix) || ')' else '' end);
    end if;
  else
    if v_realnach = 1 then
      if v_new = 0 then
        delete from UNachPlat n where n.ID = v_old.ID;
      else
        update UNachPlat n
           set Summa = v_new, SpUNPState_ID = v_state, Prim = v_expl, User_ID = v_user_id, ChangeDat = localtimestamp,
               UPlatOper_ID_Last = v_platoper_id, SpKBK_ID = case when v_bykbk then v_kbk else n.SpKBK_ID end,
               LastAccess = localtimestamp
         where n.ID = v_old.ID;
        v_row := v_old.ID;
      end if;
      delete from UNachPlat n using t_penja_unit u
       where u.ID = n.ID and n.Dat::date = v_dat and n.ID <> v_old.ID and coalesce(n.IsManual, 'N') <> 'Y';
    end if;
    v_note := SetTextStr(v_note, v_prefix || 'Удалено старое начисление ' || SumToStr(v_old.Summa)
                                 || ' руб. и начислено новое ' || SumToStr(v_new) || ' руб.');
    v_changed := v_changed or v_old.Summa <> v_new;
  end if;
end
$$;

-- The chronological walk of one debt class of a unit (and code) from the start to the calculation date.
-- Debts go by their first penalty day, payments by their day; a payment pays the oldest debts first.
-- Until the next debt's first day comes before the next payment, nothing is paid and that debt then joins.
-- Past the contract's end (AAfter 1) the days carry interest, or (AAfter 2) nothing. With the housing rule
-- each debt counts its own days from its first penalty day. AFlag 'UsePenja' or 'UseProcent' takes only
-- the debts of the kind AKindName whose rows carry it, from their UsePenjaStartDat on; AKind only the debts
-- of that kind.
create function core.PenjaWalk(v_reestr integer, v_subj_id integer, v_arenda_id integer, v_bykbk boolean,
  v_kbk integer, v_class integer, v_start date, v_dat date, v_state integer, v_firstsrok integer, v_nachbeg date,
  v_interest boolean, v_after integer, v_enddat date, v_koef integer, v_down integer, v_fixed boolean,
  v_koeffi integer, v_downfi integer, v_fixedfi boolean, v_digits integer, v_eq30 boolean, v_housing integer,
  v_session integer, v_flag text default null, v_kindname text default null, v_kind integer default null,
  v_uvstop date default null,
  out v_pe numeric, out v_petext text,
  out v_uv numeric, out v_uvtext text, out v_vice numeric, out v_vicetext text)
  language plpgsql
as $$
declare
  v_oldfirst boolean := GetConst('Penja_Hrono_UnachPlat_Prim', 'N') = 'Y';
  v_oldnach boolean := GetConst('UseOldModeForNachCancel', 'N') = 'Y';
  v_of date[] := '{}';
  v_os numeric[] := '{}';
  v_oid integer[] := '{}';
  v_osum numeric[] := '{}';
  v_curstart date;
  v_payrest numeric;
  v_paydat date;
  v_pay record;
  v_item record;
  c_d refcursor;
  c_p refcursor;
  v_dleft boolean; -- a debt not yet walked is in v_item
  v_pleft boolean; -- a payment not yet used up is in v_pay
  v_nextfirst date;
  v_stend date;
  v_paid numeric;
  v_part numeric;
  v_total numeric;
  v_guard integer := 0;
  v_k integer;
  v_cp record;
  v_payhere boolean;
  v_lo integer := 1; -- the debts before it are paid off: payments pay the oldest first
  v_wfrom date := core.PenjaWorkDaysFrom();
  v_nfrom date := core.PenjaNextDayFrom();
  v_bysubj boolean := GetConst('CanIndividualPenjaStavka', 'N') = 'Y';
  v_transcript boolean := GetConst('show_transcript_penalties', '0') = '1';
  v_plainpe boolean;
  v_plainuv boolean;
  v_eq30pe boolean;
  v_kpe record;
  v_kuv record;
  v_wi integer;
  v_wint boolean;
  v_wb date;
  v_we date;
begin
  v_pe := 0; v_uv := 0; v_petext := ''; v_uvtext := ''; v_vice := 0; v_vicetext := '';
  -- A contract without rates of its own (of the kind) and outside the housing rule has every stretch
  -- at the coefficient alone: its values are read once here instead of by each stretch.
  select not exists (
           select 1
             from AllKoefView k
             join SpKoef sk on sk.ID = k.SpKoef_ID
            where coalesce(v_arenda_id, 0) <> 0 and (k.Key_ID = v_arenda_id or k.Arenda_ID = v_arenda_id)
              and sk.Ur = 10 and coalesce(k.IsDel, 'N') <> 'Y' and k.sysSpGroup_ID in (1, 2)
              and (k.UrFiz_ID is null or (v_bysubj and k.UrFiz_ID = v_subj_id))) into v_plainuv;
  v_plainpe := v_plainuv and coalesce(v_housing, 0) = 0;
  if v_plainpe then
    select * into v_kpe from core.PenjaKoefPeriods(v_koef);
    v_eq30pe := v_eq30 and exists (select 1 from SpKoef s where s.ID = v_koef and s.WorkName = 'RefinancingRate');
  end if;
  if v_plainuv then
    select * into v_kuv from core.PenjaKoefPeriods(v_koeffi);
  end if;
  -- the debts and the payments are each read once, in their order, as the walk comes to them
  -- each cursor picks its rows first, then looks up what they need (a plan over freshly written rows
  -- looked the scheme up for every row of the unit, twice)
  -- run as a statement of its own, planned for this walk's values: a plan kept from walks over a few
  -- rows looked every row up one by one
  open c_d for execute $q$
  with picked as materialized (
    select n.ID, n.SpUNPType_ID, n.Summa, n.Dat, n.God, n.SpPeriod_ID, n.Arenda_ID, n.UsePenjaStartDat,
           t.SpMainNPType_ID as MainType
      from UNachPlat n
      join SpUNPType t on t.ID = n.SpUNPType_ID
     where n.SpUNPReestr_ID = $1 and n.Subj_ID = $2
       and ($3 is null or n.Arenda_ID = $3)
       and (not $4 or n.SpKBK_ID is not distinct from $5)
       and t.ForNach_ID = $6 and coalesce(t.IsMarat, 'N') <> 'Y' and n.SpUNPState_ID in (2, $7)
       -- on the column itself, whose spread the planner knows (the statement is planned for each walk's
       -- values): it then joins the rows by hashing
       and n.Dat >= $8 and n.Dat < $9 + 1
       and ((t.SpMainNPType_ID in (1, 5) and n.Summa > 0) or (t.SpMainNPType_ID = 2 and n.Summa < 0)
            or (t.SpMainNPType_ID = 20 and n.Summa < 0 and n.Dat::date = $8))
       and ($10 is null or (t.WorkName = $11
                               and case $10 when 'UsePenja' then n.UsePenja else n.UseProcent end = 'Y'))
       and ($12 is null or n.SpUNPType_ID = $12)),
  -- the rows' contracts once each: their start, their scheme and whether a scheme history exists
  -- (materialized: planned inline it was read again for every row)
  contracts as materialized (
    select p.Arenda_ID as ID, x.NachBeg, x.SpUNPThreme_ID,
           exists (select 1 from UNPThreme u where u.Key_ID = p.Arenda_ID) as History
      -- a walk of one contract has no other (and need not read its rows to know)
      from (select distinct k.Arenda_ID from picked k where $3 is null and k.Arenda_ID is not null
            union all
            select $3 where $3 is not null) p
      left join lateral (select coalesce(case when y.ID = $3 then $13 end, y.NachBegDat::date,
                                         y.BegDat::date) as NachBeg, y.SpUNPThreme_ID
                           from AllArendaTableView y where y.ID = p.Arenda_ID) x on true),
  -- the scheme history's row on each row's date, for all rows at once: a look-up a row was a fifth
  -- of the walk over a long contract
  schemes as materialized (
    select distinct on (n.ID) n.ID, u.SpUNPThreme_ID
      from picked n
      join contracts a on a.ID = n.Arenda_ID and a.History and $18
      join UNPThreme u on u.Key_ID = n.Arenda_ID and coalesce(u.BegDat, '1900-01-01')::date <= n.Dat::date
                      and coalesce(u.EndDat, '2079-01-01')::date >= n.Dat::date
     order by n.ID, u.BegDat desc nulls last, u.ID desc),
  -- the period kinds that have a penalty day
  kinds as materialized (
    select q.SpPeriodType_ID, bool_or(q.NachPenjaDay > 0) as AnyDay from SpPeriod q group by q.SpPeriodType_ID)
  -- Without the housing rule the walk only adds up debts that share a first day (nothing comes between
  -- them), so such debts come as one row: the first one's key and own sum, and the sum of them all. A
  -- contract's years of accruals before its start then walk as one debt instead of thousands of rows.
  select y.ID, y.Sm, y.First, y.Kind, y.Own
    from (select x.ID, x.Kind, x.First, x.Sm as Own,
                 case when $17 or x.First is null then x.Sm else sum(x.Sm) over w end as Sm,
                 $17 or x.First is null or row_number() over w = 1 as Lead
    from (select n.ID, n.SpUNPType_ID as Kind,
                 case when n.MainType in (2, 20) then -n.Summa else n.Summa end as Sm,
                 case when n.MainType = 20 then n.Dat::date
                      when $10 is not null and n.UsePenjaStartDat is not null then
                        greatest(n.UsePenjaStartDat::date, f.D0)
                      when coalesce($14, 0) = 0 then
                        -- core.PenjaFirstDayEx, called only where its walk over the following periods can
                        -- change the day: a day before the start, in a kind with a penalty day
                        case when a.NachBeg is null or n.God is null or f.D0 >= a.NachBeg then
                               greatest(f.D0, coalesce(a.NachBeg, f.D0))
                             when not coalesce(pk.AnyDay, false) then a.NachBeg
                             else core.PenjaFirstDayEx(n.SpPeriod_ID, n.God, n.Dat::date, th.StartPenjaWorkDay = 'Y',
                                                       th.NachPenjaFromNextNachApDay = 'Y', a.NachBeg, $15, $16) end
                      else greatest(f.D0, coalesce(a.NachBeg, '1900-01-01') + $14) end as First
            from picked n
            left join contracts a on a.ID = n.Arenda_ID
            -- the scheme on the row's date as core.PenjaThreme finds it
            left join schemes sc on sc.ID = n.ID
            -- a scheme counts only by its two flags, a period only by its penalty day: where none has
            -- them, every row's day is its own and neither is looked up
            left join SpUNPThreme th on th.ID = coalesce(sc.SpUNPThreme_ID, a.SpUNPThreme_ID) and $18
            left join SpPeriod pr on pr.ID = n.SpPeriod_ID and $19
            left join kinds pk on pk.SpPeriodType_ID = pr.SpPeriodType_ID
            -- the period's own first day, once a row (offset 0 keeps the call from being copied into each use);
            -- a row whose period sets no day and whose scheme moves it neither to a work day nor a day on
            -- keeps its own date without the call
            cross join lateral (select case when not (coalesce(pr.NachPenjaDay, 0) > 0 and n.God is not null)
                                             and th.StartPenjaWorkDay is distinct from 'Y'
                                             and th.NachPenjaFromNextNachApDay is distinct from 'Y'
                                             and ($16 is null or n.Dat::date < $16) then n.Dat::date
                                            else core.PenjaFirstDay(pr.NachPenjaDay, pr.NachPenjaAddYear, pr.NachPenjaMes,
                                                                    n.God, n.Dat::date, th.StartPenjaWorkDay = 'Y',
                                                                    th.NachPenjaFromNextNachApDay = 'Y', null, $15,
                                                                    $16) end as D0 offset 0) f) x
          -- one window for both: the sum over the whole day, the number in the walk's order
          window w as (partition by x.First order by x.Kind desc, x.ID
                       rows between unbounded preceding and unbounded following)) y
   where y.Lead
   order by y.First, y.Kind desc, y.ID$q$
  using v_reestr, v_subj_id, v_arenda_id, v_bykbk, v_kbk, v_class, v_state, v_start, v_dat, v_flag, v_kindname,
        v_kind, v_nachbeg, v_firstsrok, v_wfrom, v_nfrom, coalesce(v_housing, 0) > 0,
        exists (select 1 from SpUNPThreme h where h.StartPenjaWorkDay = 'Y' or h.NachPenjaFromNextNachApDay = 'Y'),
        exists (select 1 from SpPeriod q where q.NachPenjaDay > 0);
  -- planned for this walk's values too, picking by a range of the date column: the kept plan looked
  -- the operation types up once for every row of the unit
  open c_p for execute $q$
  select x.Sm, x.ID, x.Dat
    from (select n.ID,
                 case when n.MainType in (1, 5) then -n.Summa else n.Summa end as Sm,
                 n.Dat::date + case when n.MainType = 2 and th.IncPlatDatForNachPenja = 'Y' then 1
                                    when n.MainType in (1, 5) and $10
                                         and coalesce(th.IncPlatDatForNachPenja, 'N') <> 'Y' then 1
                                    else 0 end as Dat
            from (select n.ID, n.Summa, n.Dat, n.Arenda_ID, t.SpMainNPType_ID as MainType
                    from UNachPlat n
                    join SpUNPType t on t.ID = n.SpUNPType_ID
                   where n.SpUNPReestr_ID = $1 and n.Subj_ID = $2
                     and ($3 is null or n.Arenda_ID = $3)
                     and (not $4 or n.SpKBK_ID is not distinct from $5)
                     and t.ForNach_ID = $6 and coalesce(t.IsMarat, 'N') <> 'Y' and n.SpUNPState_ID in (2, $7)
                     and n.Dat >= $8 and n.Dat < $9 + 1
                     and ((t.SpMainNPType_ID = 2 and n.Summa > 0) or (t.SpMainNPType_ID in (1, 5) and n.Summa < 0)
                          or (t.SpMainNPType_ID = 20 and n.Summa >= 0 and n.Dat::date = $8))
                  offset 0) n
            cross join lateral (select core.PenjaThreme(n.Arenda_ID, n.Dat::date) as ID offset 0) tm
            left join SpUNPThreme th on th.ID = tm.ID
          union all
          -- a penalty written off by a court or basis document cuts the stretch there
          select n.ID, 0, n.Dat::date + 1
            from UNachPlat n
            join SpUNPType t on t.ID = n.SpUNPType_ID
           where $6 = 11 and n.SpUNPReestr_ID = $1 and n.Subj_ID = $2
             and n.Arenda_ID is not distinct from $3
             and (not $4 or n.SpKBK_ID is not distinct from $5)
             and t.ForNach_ID = 12 and n.Summa < 0 and n.SpUNPState_ID in (2, $7)
             and n.Dat >= $8 and n.Dat < $9 and n.Docs_ID is not null
             and core.PenjaWriteOffDoc(n.Docs_ID)) x
   order by x.Dat, x.ID$q$
  using v_reestr, v_subj_id, v_arenda_id, v_bykbk, v_kbk, v_class, v_state, v_start, v_dat, v_oldnach;
  fetch c_d into v_item;
  v_dleft := found;
  fetch c_p into v_pay;
  v_pleft := found;
  v_payrest := coalesce(v_pay.Sm, 0);

  v_total := 0;
  while v_guard < 100000 loop
    v_guard := v_guard + 1;
    exit when v_total <= 0 and not v_dleft;
    if v_total <= 0 then
      -- nothing owed: the next debt starts afresh
      v_of := array[v_item.First]; v_os := array[v_item.Sm]; v_oid := array[v_item.ID]; v_osum := array[v_item.Own];
      v_total := v_item.Sm; v_lo := 1;
      v_curstart := v_item.First;
      fetch c_d into v_item;
      v_dleft := found;
      continue;
    end if;
    v_paydat := coalesce(case when v_pleft then v_pay.Dat end, v_dat + 1);
    v_nextfirst := v_item.First;
    if v_nextfirst is not null and v_nextfirst <= v_curstart then
      v_of := v_of || v_item.First; v_os := v_os || v_item.Sm; v_oid := v_oid || v_item.ID; v_osum := v_osum || v_item.Own;
      v_total := v_total + v_item.Sm;
      fetch c_d into v_item;
      v_dleft := found;
      continue;
    end if;
    v_payhere := not (v_nextfirst is not null and v_nextfirst < v_paydat) and v_pleft;
    v_stend := case when v_nextfirst is not null and v_nextfirst < v_paydat then v_nextfirst - 1
                    else least(v_paydat - 1, v_dat) end;
    -- the stretch's days up to the contract's end, then (AAfter 1) its days past the end as interest
    for v_wi in 1 .. 2 loop
      if v_wi = 1 then
        v_wint := v_interest;
        v_wb := v_curstart;
        v_we := case when v_interest or v_after = 0 then v_stend else least(v_stend, v_enddat) end;
      else
        v_wint := true;
        v_wb := greatest(v_curstart, v_enddat + 1);
        v_we := case when not v_interest and v_after = 1 then least(v_stend, coalesce(v_uvstop, v_stend)) end;
      end if;
      continue when v_we is null or v_we < v_wb;
      -- with the housing rule each debt on its own days, else the debt as one
      for v_k in case when v_housing > 0 then v_lo else 1 end
                 .. case when v_housing > 0 then cardinality(v_os) else 1 end loop
        v_part := case when v_housing > 0 then v_os[v_k] else v_total end;
        continue when v_part <= 0;
        -- a stretch that ends before the coefficient's first value counts nothing: not worth a call
        if v_wint and v_plainuv then
          continue when not v_fixedfi and v_we < coalesce(v_kuv.v_b[1], 'infinity');
        elsif not v_wint and v_plainpe then
          continue when not v_fixed and v_we < coalesce(v_kpe.v_b[1], 'infinity');
        end if;
        if v_wint and v_plainuv then
          select * into v_cp from core.PenjaAtKoef(v_part, v_wb, v_we, v_koeffi, v_kuv.v_b, v_kuv.v_e, v_kuv.v_maxe,
                                                   v_kuv.v_val, v_downfi, v_fixedfi, v_digits, v_eq30, v_transcript,
                                                   v_oldfirst);
        elsif v_wint then
          select * into v_cp from CalcPenja(v_part, v_wb, v_we, v_arenda_id, v_subj_id, true, v_koeffi, v_downfi,
                                            v_fixedfi, v_digits, v_eq30);
        elsif v_plainpe then
          select * into v_cp from core.PenjaAtKoef(v_part, v_wb, v_we, v_koef, v_kpe.v_b, v_kpe.v_e, v_kpe.v_maxe,
                                                   v_kpe.v_val, v_down, v_fixed, v_digits, v_eq30pe, v_transcript,
                                                   v_oldfirst);
        else
          select * into v_cp from CalcPenja(v_part, v_wb, v_we, v_arenda_id, v_subj_id, false, v_koef, v_down, v_fixed,
                                            v_digits, v_eq30, v_of[v_k], v_housing);
        end if;
        if v_wint then
          v_uv := round(v_uv, 2) + v_cp.v_penja;
          v_uvtext := case when v_oldfirst then SetTextStr(v_uvtext, v_cp.v_text) else SetTextStr(v_cp.v_text, v_uvtext) end;
        else
          v_pe := round(v_pe, 2) + v_cp.v_penja;
          v_petext := case when v_oldfirst then SetTextStr(v_petext, v_cp.v_text) else SetTextStr(v_cp.v_text, v_petext) end;
          if v_cp.v_vice <> 0 then
            v_vice := round(v_vice, 2) + v_cp.v_vice;
            v_vicetext := case when v_oldfirst then SetTextStr(v_vicetext, v_cp.v_vicetext)
                               else SetTextStr(v_cp.v_vicetext, v_vicetext) end;
          end if;
        end if;
        if v_session <> 0 and v_cp.v_days > 0 then
          insert into Penja_Protocol (ID, Session_ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpKBK_ID, SpUNPType_ID, Nach_ID,
                                      AllNachSum, Plat_ID, AllPlatSum, BegDat, EndDat, Days, DolgSum, PlatSum, PenjaSum,
                                      PenjaSumStr, IsFirstNachRec, UVvicePE, LastAccess)
          values (gen.GetGenValue('Penja_Protocol'), v_session, v_reestr, v_arenda_id, v_subj_id, v_kbk,
                  case when v_wint then 13 else 12 end, v_oid[v_k], v_osum[v_k],
                  case when v_payhere then v_pay.ID end, case when v_payhere then v_pay.Sm end,
                  v_wb, v_we, v_cp.v_days, v_part,
                  case when v_payhere then least(v_payrest, v_part) else 0 end,
                  v_cp.v_penja + coalesce(v_cp.v_vice, 0), left(v_cp.v_text, 1024),
                  case when v_wb = v_of[v_k] then 'Y' else 'N' end,
                  case when coalesce(v_cp.v_vice, 0) <> 0 then 'Y' else 'N' end, localtimestamp);
        end if;
      end loop;
    end loop;
    if v_nextfirst is not null and v_nextfirst < v_paydat then
      v_of := v_of || v_item.First; v_os := v_os || v_item.Sm; v_oid := v_oid || v_item.ID; v_osum := v_osum || v_item.Own;
      v_total := v_total + v_item.Sm;
      v_curstart := v_nextfirst;
      fetch c_d into v_item;
      v_dleft := found;
      continue;
    end if;
    exit when not v_pleft;
    -- the payment pays the oldest debts first
    v_paid := least(v_payrest, v_total);
    v_payrest := v_payrest - v_paid;
    for v_k in v_lo .. cardinality(v_os) loop
      exit when v_paid <= 0;
      v_part := least(v_os[v_k], v_paid);
      v_os[v_k] := v_os[v_k] - v_part;
      v_total := v_total - v_part;
      v_paid := v_paid - v_part;
    end loop;
    while v_lo < cardinality(v_os) and v_os[v_lo] <= 0 loop
      v_lo := v_lo + 1;
    end loop;
    v_curstart := greatest(v_curstart, v_paydat);
    if v_payrest <= 0 then
      fetch c_p into v_pay;
      v_pleft := found;
      v_payrest := coalesce(v_pay.Sm, 0);
    end if;
  end loop;
  close c_d;
  close c_p;
  v_pe := round(v_pe, 2);
  v_uv := round(v_uv, 2);
  v_vice := round(v_vice, 2);
end
$$;

create function public.LAutoNachPenjaHrono(v_reestr integer, v_regim integer, v_forsubjid integer,
  v_forarendaid integer, v_rdat timestamp, v_platoper_id integer, v_user_id integer, v_realnach integer,
  inout v_allwork integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
  inout v_allsubjsum integer, inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr text,
  v_protocolsession_id integer default 0, v_withkbkmanual text default 'N', v_manualstartdat timestamp default null,
  v_spunpstate_id integer default 2, inout v_allsumpenja numeric default 0, inout v_allsumuv numeric default 0,
  inout v_rdatsumpenja numeric default 0, inout v_rdatsumuv numeric default 0, v_spbase_id integer default 0,
  v_forspardogtype_id integer default 0)
  language plpgsql
as $$
declare
  v_dat date := v_rdat::date;
  v_state integer := case when coalesce(v_spunpstate_id, 0) <= 0 then 2 else v_spunpstate_id end;
  v_uvstate integer;
  v_reg record;
  v_koef integer;
  v_down integer;
  v_fixed boolean;
  v_koeffi integer;
  v_downfi integer;
  v_fixedfi boolean;
  v_withfi boolean;
  v_digits integer := coalesce(nullif(GetConst('Round_St_Pen', '10'), '')::integer, 10);
  v_eq30 boolean := GetConst('Equal_Parts', '0') = '1';
  v_uvyear integer := coalesce(nullif(GetConst('WithUVYear', ''), '')::integer, 1900);
  v_beforebeg boolean := GetConst('PenjaBeforBegDat', 'N') = 'Y';
  v_oldfirst boolean := GetConst('Penja_Hrono_UnachPlat_Prim', 'N') = 'Y';
  v_session integer := coalesce(v_protocolsession_id, 0);
  v_bycontract boolean;
  v_bykbk boolean;
  v_label text;
  u record;
  c record;
  v_ar record;
  v_start date;
  v_frombalance boolean;
  v_fromfirst boolean;
  v_first date;
  v_kbks integer[];
  v_note text;
  v_warn text;
  v_err text;
  v_prefix text;
  v_pe numeric;
  v_uv numeric;
  v_petext text;
  v_uvtext text;
  v_cp record;
  v_w record;
  v_oc record;
  v_t integer;
  v_tkind integer[];
  v_tsum numeric[];
  v_ttext text[];
  v_tstate integer[];
  v_tpe boolean[];
  v_tnonzero boolean[];
  v_enddat date;
  v_uvstop date;
  v_assign record;
  v_after integer;
  v_housing integer;
  v_vice boolean;
  v_credit boolean;
  v_vicesum numeric;
  v_vicetext text;
  v_unitsum numeric;
  v_changed boolean;
  v_row integer;
begin
  v_allwork := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0; v_allsubjsum := 0; v_allsum := 0; v_rdatsum := 0;
  v_allsumpenja := 0; v_allsumuv := 0; v_rdatsumpenja := 0; v_rdatsumuv := 0;
  v_resstr := '';
  -- a run not given a base keeps to the user's own where bases are kept apart
  if coalesce(v_spbase_id, 0) <= 0 and GetConst('Use_UppJournal_spBase_id', 'N') = 'Y' then
    v_spbase_id := coalesce((select au.SpBase_ID from AdmUsers au where au.ID = v_user_id), 0);
  end if;
  v_uvstate := case when GetConst('AllUVwithState4', 'N') = 'Y' and v_state = 2 then 4 else v_state end;
  select * into v_reg from SpUNPReestr x where x.ID = v_reestr;
  v_koef := coalesce(v_reg.SpKoef_ID, (select k.ID from SpKoef k where k.WorkName = 'RefinancingRate' order by k.ID limit 1));
  v_down := coalesce(v_reg.Down, 300);
  v_fixed := coalesce(v_reg.FixStavkaOnRDat, 'N') = 'Y';
  v_koeffi := coalesce(v_reg.SpKoef_ID_FI::integer, v_koef);
  v_downfi := coalesce(v_reg.Down_FI, 300);
  v_fixedfi := coalesce(v_reg.FixStavkaOnRDat_FI, 'N') = 'Y';
  v_withfi := coalesce(v_reg.WithFI, 'N') = 'Y';
  v_bycontract := coalesce(v_reg.UNP_Ar, 'N') = 'Y' or coalesce(v_forarendaid, 0) <> 0;
  -- with penalties kept on a register of their own by the kinds' codes, the codes are not split here
  v_bykbk := (coalesce(v_reg.BuhEnabled, 'N') = 'Y' or coalesce(v_reg.WithKBK, 'N') = 'Y'
              or coalesce(v_withkbkmanual, 'N') = 'Y')
             and not (exists (select 1 from SpUNPReestr r where r.ID = 245 and r.Enabled = 'Y')
                      and exists (select 1 from SpUNPType t where t.Use_SpKBK_ID_ForPenja = 'Y'));
  v_label := coalesce(nullif(btrim(v_reg.KBKLabel), ''), 'КБК');
  -- planned for this run's values (one contract, one subject or the whole register): the session's kept
  -- plan looked the subject up for every row
  -- one tenant of one contract is one unit when any of its rows counts: the first row found will do
  for u in execute
    case when coalesce(v_forsubjid, 0) <> 0 and coalesce(v_forarendaid, 0) <> 0
         then 'select $5 as Subj_ID, $6 as Arenda_ID where exists (select 1'
         else $q$select distinct n.Subj_ID, case when $1 or coalesce(s.UNP_Ar, 'N') = 'Y' then n.Arenda_ID end as Arenda_ID$q$
    end || $q$
      from UNachPlat n
      left join UrFiz s on s.ID = n.Subj_ID
      left join AllArendaTableView a on a.ID = n.Arenda_ID
     where n.SpUNPReestr_ID = $2 and n.SpUNPState_ID in (2, $3) and n.Dat < $4 + 1
       and n.Subj_ID is not null
       and coalesce(a.NoPenja, 'N') <> 'Y' and coalesce(a.IsClosed, 'N') <> 'Y'
       and (coalesce($5, 0) = 0 or n.Subj_ID = $5)
       and (coalesce($6, 0) = 0 or n.Arenda_ID = $6)
       and (coalesce($7, 0) = 0 or a.SpArDogType_ID = $7)
       -- a tenant's rows outside a contract belong to the tenant's base
       and (coalesce($8, 0) = 0 or coalesce(a.SpBase_ID, s.SpBase_ID) = $8)$q$
    || case when coalesce(v_forsubjid, 0) <> 0 and coalesce(v_forarendaid, 0) <> 0 then ')' else ' order by 1, 2' end
    using v_bycontract, v_reestr, v_state, v_dat, v_forsubjid, v_forarendaid, v_forspardogtype_id, v_spbase_id
  loop
    v_note := ''; v_warn := ''; v_err := ''; v_changed := false; v_row := null; v_unitsum := 0;
    select a.ID, a.EndDat::date as EndDat, coalesce(a.NachBegDat, a.BegDat)::date as NachBeg into v_ar
      from AllArendaTableView a where a.ID = u.Arenda_ID;
    -- from the unit's latest balance, else its first rent row; and the budget codes of its rows other
    -- than penalties and interest (all in one pass over the unit's rows)
    select (max(n.Dat) filter (where n.Arenda_ID is not distinct from u.Arenda_ID and t.SpMainNPType_ID = 20
                                 and n.SpUNPState_ID = v_state and coalesce(t.IsMarat, 'N') <> 'Y'))::date,
           (min(n.Dat) filter (where (t.SpMainNPType_ID in (1, 5)
                                      or (t.SpMainNPType_ID = 2 and t.ForNach_ID in (10, 11)))
                                 and coalesce(t.IsMarat, 'N') <> 'Y'))::date,
           array_agg(distinct case when v_bykbk then n.SpKBK_ID end)
             filter (where coalesce(t.ForNach_ID, 0) not in (12, 13))
      into v_start, v_first, v_kbks
      from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
     where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
       and (u.Arenda_ID is null or n.Arenda_ID = u.Arenda_ID)
       and n.SpUNPState_ID in (2, v_state) and n.Dat::date <= v_dat;
    v_frombalance := v_start is not null;
    -- from the first rent row no rent row lies before the start
    v_fromfirst := v_start is null and v_manualstartdat is null;
    if v_start is null then
      v_start := v_first;
    end if;
    if v_manualstartdat is not null then
      v_start := v_manualstartdat::date;
      v_frombalance := true;
      v_note := 'РУЧНОЙ период расчета с ' || to_char(v_start, 'DD.MM.YYYY') || ' по ' || to_char(v_dat, 'DD.MM.YYYY');
    else
      v_note := 'Период расчета - с ' || to_char(v_start, 'DD.MM.YYYY') || ' по ' || to_char(v_dat, 'DD.MM.YYYY');
    end if;
    if v_start is null then
      v_start := v_dat;
    end if;
    if v_beforebeg and v_ar.ID is not null and v_start < v_ar.NachBeg then
      v_ar.NachBeg := v_start;
    end if;
    -- past the contract's end: interest instead of the penalty, or nothing
    v_enddat := case when v_bycontract then v_ar.EndDat end;
    v_uvstop := null;
    -- a previous tenant whose assignment date counts as its end: interest after that date, and with
    -- IsAssignDatAsEndDat_BeforeNext only until the same subject comes back to the contract
    if v_bycontract and v_ar.ID is not null then
      select s.EndDat::date as EndDat into v_assign
        from ArSubj s
       where (s.Key_ID = v_ar.ID or s.Arenda_ID = v_ar.ID) and s.Subj_ID = u.Subj_ID and s.SpSubjType_ID = 10
         and s.IsAssignDatAsEndDat = 'Y' and s.EndDat is not null and coalesce(s.IsDel, 'N') <> 'Y'
       order by s.EndDat desc limit 1;
      if v_assign.EndDat is not null then
        v_enddat := least(coalesce(v_enddat, v_assign.EndDat), v_assign.EndDat);
        if upper(GetConst('IsAssignDatAsEndDat_BeforeNext', 'N')) = 'Y' then
          select min(s.BegDat)::date - 1 into v_uvstop
            from ArSubj s
           where (s.Key_ID = v_ar.ID or s.Arenda_ID = v_ar.ID) and s.Subj_ID = u.Subj_ID and s.SpSubjType_ID <> 10
             and s.BegDat::date > v_assign.EndDat and coalesce(s.IsDel, 'N') <> 'Y';
        end if;
      end if;
    end if;
    v_credit := v_ar.ID is not null
                and exists (select 1 from SpUNPThreme t where t.ID = core.PenjaThreme(v_ar.ID, v_dat) and t.IsCredit = 'Y');
    -- a contract's interest rate marked UVvicePE stands for the penalty instead (kind 14)
    v_vice := v_ar.ID is not null
              and exists (select 1 from AllKoefView k join SpKoef s on s.ID = k.SpKoef_ID
                           where (k.Key_ID = v_ar.ID or k.Arenda_ID = v_ar.ID) and s.Ur = 10 and k.sysSpGroup_ID = 2
                             and k.UVvicePE = 'Y' and coalesce(k.IsDel, 'N') <> 'Y');
    v_after := case when v_enddat is null then 0
                    when coalesce(v_reg.NoPenjaAfterEndDat, 'N') = 'Y' then 2
                    when v_withfi and extract(year from v_enddat) >= v_uvyear and not v_vice then 1
                    else 0 end;
    -- the housing rule of contract kinds that charge utility penalties
    v_housing := case when v_ar.ID is null or not exists (
                        select 1 from AllArendaTableView a
                          left join SpArDogType t on t.ID = a.SpArDogType_ID and a.IsLand = 'N'
                          left join SpLArDogType l on l.ID = a.SpArDogType_ID and a.IsLand = 'Y'
                         where a.ID = v_ar.ID and coalesce(t.UseUtilityPenalty, l.UseUtilityPenalty) = 'Y') then 0
                      when exists (select 1 from AllKoefView k join SpKoef s on s.ID = k.SpKoef_ID
                                    where (k.Key_ID = v_ar.ID or k.Arenda_ID = v_ar.ID) and s.WorkName = 'UtilityPenalty_60'
                                      and coalesce(k.IsDel, 'N') <> 'Y' and coalesce(k.Val, 0) <> 0) then 2
                      else 1 end;

    -- the codes' texts looked up once a code
    for c in
      select x.KBK, k.KBK as KBKText
        from unnest(v_kbks) x(KBK)
        left join SpKBK k on k.ID = x.KBK and v_bykbk
       order by 1
    loop
      v_prefix := case when v_bykbk then v_label || ' ' || coalesce(c.KBKText, '') || ' ' else '' end;
      -- what the start date leaves unknown
      if v_frombalance and not exists (
          select 1 from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
           where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
             and (not v_bykbk or n.SpKBK_ID is not distinct from c.KBK)
             and t.SpMainNPType_ID = 20 and t.ForNach_ID = 12 and coalesce(t.IsMarat, 'N') <> 'Y'
             and n.SpUNPState_ID in (2, v_state) and n.Dat::date = v_start) then
        v_warn := SetTextStr(v_warn, 'НЕ НАЙДЕНО сальдо на ' || to_char(v_start, 'DD.MM.YYYY') || ' по ПЕНЕ'
                                     || case when v_bykbk then ' с ' || rtrim(v_prefix) else '' end);
      end if;
      if not v_fromfirst and not exists (
          select 1 from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
           where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
             and (not v_bykbk or n.SpKBK_ID is not distinct from c.KBK)
             and t.SpMainNPType_ID = 20 and t.ForNach_ID = 11 and coalesce(t.IsMarat, 'N') <> 'Y'
             and n.SpUNPState_ID in (2, v_state) and n.Dat::date = v_start)
         and exists (
          select 1 from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
           where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
             and (u.Arenda_ID is null or n.Arenda_ID = u.Arenda_ID)
             and (not v_bykbk or n.SpKBK_ID is not distinct from c.KBK)
             and t.ForNach_ID = 11 and t.SpMainNPType_ID in (1, 2, 5) and coalesce(t.IsMarat, 'N') <> 'Y'
             and n.SpUNPState_ID in (2, v_state) and n.Dat::date < v_start) then
        v_warn := SetTextStr(v_warn, 'НЕ НАЙДЕНО сальдо на ' || to_char(v_start, 'DD.MM.YYYY') || ' по АП'
                                     || case when v_bykbk then ' с ' || rtrim(v_prefix) else '' end
                                     || ', однако найдены начисления или платежи с данным ' || v_label
                                     || ' на более раннюю дату. Расчет произведен из предположения САЛЬДО=0');
      end if;
      if exists (
          select 1 from UNachPlat n
           where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
             and (not v_bykbk or n.SpKBK_ID is not distinct from c.KBK)
             and n.SpUNPType_ID in (12, 13, 14, 243, 244, 246) and n.SpUNPState_ID in (2, v_state)
             and n.Dat::date > v_dat) then
        v_warn := SetTextStr(v_warn, v_prefix || 'Найдено начисление пени с датой позже даты расчета');
      end if;

      if v_credit then
        -- an instalment buy-out: the penalty on the regular payments, on the principal and, when asked, on the
        -- interest of the schedule, each in its own kind
        v_tkind := '{}'; v_tsum := '{}'; v_ttext := '{}'; v_tstate := '{}'; v_tpe := '{}'; v_tnonzero := '{}';
        for v_oc in
          select x.Debt, x.Kind, t.ForNach_ID as Class
            from (values (240, 246), (241, 243), (242, 244)) x(Debt, Kind)
            join SpUNPType t on t.ID = x.Debt
           where x.Kind <> 244 or GetConst('Credit_PEOnProcent_242_244', 'N') = 'Y'
           order by x.Debt
        loop
          select * into v_w from core.PenjaWalk(v_reestr, u.Subj_ID, u.Arenda_ID, v_bykbk, c.KBK, v_oc.Class, v_start,
                                                v_dat, v_state, v_reg.FirstSrokDays, v_ar.NachBeg, false, 0, null, v_koef,
                                                v_down, v_fixed, v_koeffi, v_downfi, v_fixedfi, v_digits, v_eq30, 0,
                                                v_session, v_kind => v_oc.Debt);
          v_tkind := v_tkind || v_oc.Kind; v_tsum := v_tsum || v_w.v_pe; v_ttext := v_ttext || v_w.v_petext;
          v_tstate := v_tstate || v_state; v_tpe := v_tpe || true; v_tnonzero := v_tnonzero || (v_oc.Kind = 244);
        end loop;
      else
        select * into v_cp from core.PenjaWalk(v_reestr, u.Subj_ID, u.Arenda_ID, v_bykbk, c.KBK, 11, v_start, v_dat, v_state,
                                               v_reg.FirstSrokDays, v_ar.NachBeg, false, v_after, v_enddat, v_koef, v_down,
                                               v_fixed, v_koeffi, v_downfi, v_fixedfi, v_digits, v_eq30, v_housing, v_session,
                                               v_uvstop => v_uvstop);
        v_pe := v_cp.v_pe; v_petext := v_cp.v_petext; v_uv := v_cp.v_uv; v_uvtext := v_cp.v_uvtext;
        v_vicesum := v_cp.v_vice; v_vicetext := v_cp.v_vicetext;
        -- interest on the debts for actual use
        if v_withfi then
          select * into v_cp from core.PenjaWalk(v_reestr, u.Subj_ID, u.Arenda_ID, v_bykbk, c.KBK, 10, v_start, v_dat,
                                                 v_state, v_reg.FirstSrokDays, v_ar.NachBeg, true, 0, null, v_koef, v_down,
                                                 v_fixed, v_koeffi, v_downfi, v_fixedfi, v_digits, v_eq30, v_housing,
                                                 v_session);
          v_uv := v_uv + v_cp.v_uv;
          v_uvtext := case when v_cp.v_uvtext = '' then v_uvtext
                           when v_oldfirst then SetTextStr(v_uvtext, v_cp.v_uvtext)
                           else SetTextStr(v_cp.v_uvtext, v_uvtext) end;
        end if;

        -- the rows to write: the penalty, the interest, and the kinds of the other debts
        v_tkind := array[12]; v_tsum := array[v_pe]; v_ttext := array[v_petext]; v_tstate := array[v_state];
        v_tpe := array[true]; v_tnonzero := array[false];
        if v_withfi or v_vice or v_uv <> 0 then
          v_tkind := v_tkind || 13; v_tsum := v_tsum || v_uv; v_ttext := v_ttext || v_uvtext; v_tstate := v_tstate || v_uvstate;
          v_tpe := v_tpe || false; v_tnonzero := v_tnonzero || true;
        end if;
        if v_vice then
          v_tkind := v_tkind || 14; v_tsum := v_tsum || v_vicesum; v_ttext := v_ttext || v_vicetext;
          v_tstate := v_tstate || v_state; v_tpe := v_tpe || true; v_tnonzero := v_tnonzero || true;
        end if;
      end if;
      -- the penalty owed on the date: what was computed, and the penalty debt the start's balance carried
      v_rdatsumpenja := v_rdatsumpenja
                        - coalesce((select sum(n.Summa) from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
                                     where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
                                       and n.Arenda_ID is not distinct from u.Arenda_ID
                                       and (not v_bykbk or n.SpKBK_ID is not distinct from c.KBK)
                                       and t.SpMainNPType_ID = 20 and t.ForNach_ID = 12 and coalesce(t.IsMarat, 'N') <> 'Y'
                                       and n.SpUNPState_ID = v_state and n.Dat::date = v_start), 0);

      -- court decisions, writs, claims, settlements: the debts whose rows ask for it, each kind into the
      -- penalty kind PE_For_<kind> or the interest kind UV_For_<kind>
      -- planned for this unit's values: the session's kept plan read the operation types again for
      -- every row of the unit
      for v_oc in execute $q$
        select distinct t.ForNach_ID as Class, t.WorkName, f.Flag,
               (select x.ID from SpUNPType x
                 where x.WorkName = case f.Flag when 'UsePenja' then 'PE_For_' else 'UV_For_' end || t.WorkName
                 order by x.ID limit 1) as Kind
          from UNachPlat n
          join SpUNPType t on t.ID = n.SpUNPType_ID
          cross join (values ('UsePenja'), ('UseProcent')) f(Flag)
         where n.SpUNPReestr_ID = $1 and n.Subj_ID = $2
           and ($3 is null or n.Arenda_ID = $3)
           and (not $4 or n.SpKBK_ID is not distinct from $5)
           and t.ForNach_ID not in (10, 11, 12, 13) and coalesce(t.WorkName, '') <> ''
           and t.SpMainNPType_ID in (1, 5) and n.SpUNPState_ID in (2, $6) and n.Dat >= $7 and n.Dat < $8 + 1
           and case f.Flag when 'UsePenja' then n.UsePenja else n.UseProcent end = 'Y'
         order by 1, 2, 3$q$
        using v_reestr, u.Subj_ID, u.Arenda_ID, v_bykbk, c.KBK, v_state, v_start, v_dat
      loop
        if v_oc.Kind is null then
          v_warn := SetTextStr(v_warn, v_prefix || 'Не найден вид начисления '
                                       || case v_oc.Flag when 'UsePenja' then 'PE_For_' else 'UV_For_' end || v_oc.WorkName);
          continue;
        end if;
        select * into v_w from core.PenjaWalk(v_reestr, u.Subj_ID, u.Arenda_ID, v_bykbk, c.KBK, v_oc.Class, v_start, v_dat,
                                              v_state, v_reg.FirstSrokDays, v_ar.NachBeg, v_oc.Flag = 'UseProcent', 0, null,
                                              v_koef, v_down, v_fixed, v_koeffi, v_downfi, v_fixedfi, v_digits, v_eq30, 0,
                                              v_session, v_oc.Flag, v_oc.WorkName);
        v_tkind := v_tkind || v_oc.Kind;
        v_tpe := v_tpe || (v_oc.Flag = 'UsePenja');
        v_tsum := v_tsum || case when v_oc.Flag = 'UsePenja' then v_w.v_pe else v_w.v_uv end;
        v_ttext := v_ttext || case when v_oc.Flag = 'UsePenja' then v_w.v_petext else v_w.v_uvtext end;
        v_tstate := v_tstate || case when v_oc.Flag = 'UsePenja' then v_state else v_uvstate end;
        v_tnonzero := v_tnonzero || true;
      end loop;

      for v_t in 1 .. cardinality(v_tkind) loop
        select * into v_cp from core.DoNachPenja(v_reestr, u.Subj_ID, u.Arenda_ID, v_bykbk, c.KBK, v_tkind[v_t], v_start,
                                                   v_dat, v_tsum[v_t], v_ttext[v_t], v_regim, v_realnach, v_tstate[v_t],
                                                   v_platoper_id, v_user_id, v_prefix, v_tnonzero[v_t]);
        v_note := SetTextStr(v_note, v_cp.v_note);
        v_warn := SetTextStr(v_warn, v_cp.v_warn);
        v_err := SetTextStr(v_err, v_cp.v_err);
        v_row := coalesce(v_row, v_cp.v_row);
        if v_cp.v_changed then
          v_changed := true;
          v_unitsum := v_unitsum + v_cp.v_new;
        end if;
        if v_tpe[v_t] then
          v_allsumpenja := v_allsumpenja + case when v_cp.v_changed then v_cp.v_new else 0 end;
          v_rdatsumpenja := v_rdatsumpenja + v_tsum[v_t];
        else
          v_allsumuv := v_allsumuv + case when v_cp.v_changed then v_cp.v_new else 0 end;
          v_rdatsumuv := v_rdatsumuv + v_tsum[v_t];
        end if;
      end loop;
    end loop;

    v_allwork := v_allwork + 1;
    if v_changed then
      v_allsubjsum := v_allsubjsum + 1;
      v_allsum := v_allsum + v_unitsum;
    end if;
    if v_err <> '' then
      v_allerr := v_allerr + 1;
      v_note := SetTextStr(v_note, 'ОШИБКИ!!!' || E'\r\n' || v_err);
    elsif v_warn <> '' then
      v_allwarn := v_allwarn + 1;
      v_note := SetTextStr(v_note, 'ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn);
    else
      v_allok := v_allok + 1;
    end if;
    if v_realnach = 1 then
      perform core.AddArProtocol(v_platoper_id, u.Arenda_ID, u.Subj_ID, 150, v_row, null, v_unitsum,
                                 case when v_changed then 41 else 40 end,
                                 case when v_err <> '' then 2 when v_warn <> '' then 1 else 0 end, v_note);
    end if;
    v_resstr := v_note;
  end loop;
  v_rdatsum := v_rdatsumpenja + v_rdatsumuv;
end
$$;
