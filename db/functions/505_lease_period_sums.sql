-- The planned rent of a contract over a period: the period is cut where a planned-sum row of the
-- contract begins or ends and where a year ends; each stretch takes the annual sum valid in it (the
-- latest signed agreement first) pro rata by the days of its year, rounded to kopecks. One text line
-- per stretch.

-- The accrual period of a contract's main row: from the start of accruals (else the start) to the
-- actual end (else the end, else the planned end).
create function core.DogAccrualPeriod(v_ardogid integer, out o_main integer, out o_island boolean,
                                      out o_begdat timestamp, out o_enddat timestamp)
  language sql stable
as $$
  select m.ID, m.IsLand = 'Y', coalesce(m.NachPerBegDat, m.NachBegDat, m.BegDat),
         coalesce(m.FactEndDat, m.EndDat, m.PlanEndDat)
    from AllArendaTableView a join AllArendaTableView m on m.ID = coalesce(a.Main_ID, a.ID)
   where a.ID = v_ardogid
   limit 1
$$;

-- The planned-sum rows of a contract's chain (annual actual sum), with the signing date of the
-- agreement that set each.
create function core.PlannedSumRows(v_main integer, v_island boolean, v_onlysigned boolean)
  returns table (BegDat timestamp, EndDat timestamp, Sum numeric, Signed timestamp, ID integer)
  language sql stable
as $$
  select date_trunc('day', s.BegDat), date_trunc('day', s.EndDat), s.ArLgotSum, g.DeliveryDat, s.ID
    from (select Key_ID, Arenda_ID, BegDat, EndDat, ArLgotSum, ID from ArSum where not v_island
          union all
          select Key_ID, Arenda_ID, BegDat, EndDat, ArLgotSum, ID from LArSum where v_island) s
    left join AllArendaTableView g on g.ID = s.Arenda_ID
   where s.Key_ID = v_main and (not v_onlysigned or g.DeliveryDat is not null)
$$;

create function core.PlannedSumForPeriod(v_main integer, v_island boolean, v_begdat timestamp, v_enddat timestamp,
                                         v_onlysigned boolean, out o_sum numeric, out o_text varchar)
  language plpgsql stable
as $$
declare
  v_cuts timestamp[];
  v_from timestamp;
  v_to timestamp;
  v_annual numeric;
  v_days integer;
  v_yeardays integer;
  v_part numeric;
  v_lines varchar[] := '{}';
begin
  o_sum := 0;
  v_begdat := date_trunc('day', v_begdat);
  v_enddat := date_trunc('day', v_enddat);
  if v_begdat is null or v_enddat is null or v_begdat > v_enddat then
    o_text := '';
    return;
  end if;
  select array_agg(distinct c order by c) into v_cuts
    from (select v_begdat as c
          union select v_enddat + interval '1 day'
          union select make_timestamp(y, 1, 1, 0, 0, 0)
                  from generate_series(extract(year from v_begdat)::integer + 1, extract(year from v_enddat)::integer) y
          union select r.BegDat from core.PlannedSumRows(v_main, v_island, v_onlysigned) r where r.BegDat > v_begdat and r.BegDat <= v_enddat
          union select r.EndDat + interval '1 day' from core.PlannedSumRows(v_main, v_island, v_onlysigned) r
                 where r.EndDat >= v_begdat and r.EndDat < v_enddat) x;
  for i in 1 .. array_length(v_cuts, 1) - 1 loop
    v_from := v_cuts[i];
    v_to := v_cuts[i + 1] - interval '1 day';
    select r.Sum into v_annual from core.PlannedSumRows(v_main, v_island, v_onlysigned) r
     where core.OnDat(v_from, r.BegDat, r.EndDat)
     order by r.Signed desc nulls last, r.BegDat desc nulls last, r.ID desc limit 1;
    continue when not found or v_annual is null;
    v_days := extract(day from v_cuts[i + 1] - v_from)::integer;
    v_yeardays := case when extract(year from v_from)::integer % 4 = 0
                            and (extract(year from v_from)::integer % 100 <> 0
                                 or extract(year from v_from)::integer % 400 = 0) then 366 else 365 end;
    v_part := round(v_annual * v_days / v_yeardays, 2);
    o_sum := o_sum + v_part;
    v_lines := v_lines || ('с ' || to_char(v_from, 'DD.MM.YYYY') || ' по ' || to_char(v_to, 'DD.MM.YYYY') || ': '
                           || NumToStr(v_annual) || ' * ' || v_days || '/' || v_yeardays || ' = ' || NumToStr(v_part))::varchar;
  end loop;
  o_text := array_to_string(v_lines, E'\r\n');
end
$$;

-- The sum of a contract for a period; with ForNachPer 'Y' the period is kept within the contract's
-- accrual period, and an empty bound is that period's.
create function public.GetSumForPeriod(v_ardogid integer, v_begdat timestamp, v_enddat timestamp,
                                       v_fornachper varchar, inout v_sum numeric, inout v_textsum varchar,
                                       inout v_errstr varchar, inout v_warnstr varchar)
  language plpgsql stable
as $$
declare
  p record;
  r record;
begin
  v_sum := 0;
  v_textsum := '';
  v_errstr := '';
  v_warnstr := '';
  select * into p from core.DogAccrualPeriod(v_ardogid);
  if p.o_main is null then
    v_errstr := 'Договор с кодом ' || coalesce(v_ardogid::varchar, '') || ' в базе не найден!';
    return;
  end if;
  if v_fornachper = 'Y' then
    v_begdat := greatest(v_begdat, p.o_begdat);
    v_enddat := least(v_enddat, p.o_enddat);
    v_begdat := coalesce(v_begdat, p.o_begdat);
    v_enddat := coalesce(v_enddat, p.o_enddat);
  end if;
  if v_begdat is null or v_enddat is null then
    v_errstr := 'Не определен период расчета суммы!';
    return;
  end if;
  select * into r from core.PlannedSumForPeriod(p.o_main, p.o_island, v_begdat, v_enddat, false);
  v_sum := r.o_sum;
  v_textsum := r.o_text;
  if v_textsum = '' then
    v_warnstr := 'За период расчета не найдены суммы планируемой платы';
  end if;
end
$$;

-- The rent of a contract's whole accrual period (or of the bounds given); with ForCalc 2 only the
-- sums of signed agreements count. The bounds used come back.
create function public.LGetFullNachPerSum(v_ardogid integer, inout v_begdat timestamp, inout v_enddat timestamp,
                                          inout v_ressum numeric, inout v_resstr varchar, inout v_warnstr varchar,
                                          v_fornachfi boolean default false, v_forcalc integer default 0)
  language plpgsql stable
as $$
declare
  p record;
  r record;
begin
  v_ressum := 0;
  v_resstr := '';
  v_warnstr := '';
  select * into p from core.DogAccrualPeriod(v_ardogid);
  if p.o_main is null then
    raise exception 'Договор с кодом % в базе не найден!', v_ardogid;
  end if;
  v_begdat := coalesce(v_begdat, p.o_begdat);
  v_enddat := coalesce(v_enddat, p.o_enddat);
  if v_begdat is null or v_enddat is null then
    v_warnstr := 'Не определен период расчета суммы!';
    return;
  end if;
  select * into r from core.PlannedSumForPeriod(p.o_main, p.o_island, v_begdat, v_enddat, v_forcalc = 2);
  v_ressum := r.o_sum;
  v_resstr := r.o_text;
  if v_resstr = '' then
    v_warnstr := 'За период расчета не найдены суммы планируемой платы';
  end if;
end
$$;
