-- The longest period around a date in which a contract's planned sum cannot change: the intersection
-- of the validity of everything the rent calculation reads on that date. An empty bound means the
-- contract's own.

-- Narrows a period around a date by one dated row: a row holding the date bounds it by its own
-- bounds, a row ended before the date starts it the day after, a row starting after the date ends it
-- the day before.
create function core.NarrowPeriod(inout v_beg date, inout v_end date, v_dat date, v_rowbeg date, v_rowend date)
  language sql immutable
as $$
  select case when v_rowend is not null and v_rowend < v_dat then greatest(v_beg, v_rowend + 1)
              when v_rowbeg is not null and v_rowbeg <= v_dat then greatest(v_beg, v_rowbeg)
              else v_beg end,
         case when v_rowbeg is not null and v_rowbeg > v_dat then least(v_end, v_rowbeg - 1)
              when v_rowend is not null and v_rowend >= v_dat then least(v_end, v_rowend)
              else v_end end
$$;

-- A day of a month of a year; a day past the month's end is its last day (29 February in other years).
create function core.DayOfYearMonth(v_year integer, v_month integer, v_day integer) returns date
  language sql immutable
as $$
  select least(make_date(v_year, v_month, 1) + (coalesce(v_day, 1) - 1),
               (make_date(v_year, v_month, 1) + interval '1 month - 1 day')::date)
$$;

-- The season or the gap between seasons that holds a date, as a period; an end past the date's year is
-- empty.
create function core.SeasonPeriod(inout v_beg date, inout v_end date, v_dat date, v_begday integer, v_begmonth integer,
                                  v_endday integer, v_endmonth integer)
  language plpgsql immutable
as $$
declare
  y integer := extract(year from v_dat)::int;
  sb date; se date; pb date; pe date;
  cb date; ce date;
begin
  if v_begmonth is null or v_endmonth is null then
    return;
  end if;
  sb := core.DayOfYearMonth(y, v_begmonth, v_begday);
  se := core.DayOfYearMonth(y, v_endmonth, v_endday);
  if se < sb then
    -- a season over the new year: the one holding the date starts last year or ends next year
    if v_dat <= se then sb := core.DayOfYearMonth(y - 1, v_begmonth, v_begday);
    else se := core.DayOfYearMonth(y + 1, v_endmonth, v_endday); end if;
  end if;
  if v_dat between sb and se then
    cb := sb; ce := se;
  elsif v_dat < sb then
    pe := (se - interval '1 year')::date;
    cb := pe + 1; ce := sb - 1;
  else
    pb := core.DayOfYearMonth(extract(year from sb)::int + 1, v_begmonth, v_begday);
    cb := se + 1; ce := pb - 1;
  end if;
  v_beg := greatest(v_beg, cb);
  if ce <= make_date(y, 12, 31) then
    v_end := least(v_end, ce);
  end if;
end
$$;

create function public.GetPossibleSumPeriod(v_arenda_id integer, v_ardatsum timestamp, inout v_begdat timestamp,
                                            inout v_enddat timestamp)
  language plpgsql stable
as $$
declare
  v_dat date := v_ardatsum::date;
  c record;
  m record;
  r record;
  v_key integer;
  v_mbeg date;
  v_mend date;
  v_beg date := date '1900-01-01';
  v_end date := date '2079-01-01';
  v_moment date;
  y integer := extract(year from v_ardatsum)::int;
  v_last date;
begin
  select * into c from AllArendaTableView a where a.ID = v_arenda_id;
  if c.ID is null or v_dat is null then
    v_begdat := null; v_enddat := null;
    return;
  end if;
  v_key := coalesce(c.Main_ID, c.ID);
  select * into m from AllArendaTableView a where a.ID = v_key;
  v_mbeg := coalesce(least(m.NachPerBegDat, m.BegDat), timestamp '1979-01-01')::date;
  v_mend := m.FactEndDat::date;
  select * into v_beg, v_end
    from core.NarrowPeriod(v_beg, v_end, v_dat, coalesce(c.NachPerBegDat, c.BegDat)::date, c.EndDat::date);
  select * into v_beg, v_end from core.NarrowPeriod(v_beg, v_end, v_dat, v_mbeg, v_mend);
  -- every dated row the calculation reads: objects, their formulas, shares, zones and zone values, the
  -- objects' and the contract's values of the formulas' coefficients, reference values, use rows
  for r in
    with obj as (select o.ID, o.Obj_ID, o.BegDat, o.EndDat from ArObj o
                  where o.Key_ID = v_key and coalesce(o.IsDel, 'N') <> 'Y'),
         frm as (select af.Key_ID, af.Formula_ID, af.BegDat, af.EndDat from ArObj_Formula af join obj on obj.ID = af.Key_ID
                  where coalesce(af.IsDel, 'N') <> 'Y'),
         koefs as (select distinct fk.SpKoef_ID from Formula_Koef fk join frm on frm.Formula_ID = fk.Key_ID
                    where coalesce(fk.IsDel, 'N') <> 'Y' and core.OnDat(v_ardatsum, frm.BegDat, frm.EndDat))
    select BegDat::date as B, EndDat::date as E from obj
    union all select BegDat, EndDat from frm
    union all select dj.BegDat, dj.EndDat from ArObj_Dolja dj join obj on obj.ID = dj.Key_ID
    union all select z.BegDat, z.EndDat from Zona z join obj on obj.ID = z.ArObj_ID
    union all select zk.BegDat, zk.EndDat from Zona z join obj on obj.ID = z.ArObj_ID join SpZonaK zk on zk.Sp_ID = z.SpZona_ID
               where core.OnDat(v_ardatsum, z.BegDat, coalesce(z.EndDat, '2057-01-01'))
    union all select k.BegDat, k.EndDat from Koef k join obj on obj.Obj_ID = k.Key_ID
               where k.SpKoef_ID in (select SpKoef_ID from koefs) and coalesce(k.IsDel, 'N') <> 'Y'
                 and (k.Arenda_ID is null or k.Arenda_ID = v_key)
    union all select k.BegDat, k.EndDat from LKoef k join obj on obj.Obj_ID = k.Key_ID
               where k.SpKoef_ID in (select SpKoef_ID from koefs) and coalesce(k.IsDel, 'N') <> 'Y'
                 and (k.Arenda_ID is null or k.Arenda_ID = v_key)
    union all select k.BegDat, k.EndDat from Koef k
               where k.Arenda_ID = v_key and k.SpKoef_ID in (select s.ID from SpKoef s where s.Ur = 10)
                 and k.SpKoef_ID in (select SpKoef_ID from koefs) and coalesce(k.IsDel, 'N') <> 'Y'
    union all select kk.BegDat, kk.EndDat from SpKoefK kk where kk.Sp_ID in (select SpKoef_ID from koefs)
    union all select n.BegDat, n.EndDat from LNazn n join obj on obj.ID = n.ArObj_ID
    union all select k.BegDat, k.EndDat from Parts p join obj on obj.Obj_ID = p.Key_ID and (p.ArObj_ID = obj.ID or p.Arenda_ID = v_key)
                join Koef k on k.Key_ID = p.ID
               where coalesce(p.IsDel, 'N') <> 'Y' and coalesce(k.IsDel, 'N') <> 'Y' and k.SpKoef_ID in (select SpKoef_ID from koefs)
    union all select s.BegDat, s.EndDat from ArSubj s
               where s.Key_ID = v_key and s.SpSubjType_ID = 2 and coalesce(s.IsDel, 'N') <> 'Y'
                 and exists (select 1 from koefs where SpKoef_ID = 28)
  loop
    select * into v_beg, v_end from core.NarrowPeriod(v_beg, v_end, v_dat, r.B::date, r.E::date);
  end loop;
  -- a sum frozen for some months from the start of the object's formula (or of the contract)
  for r in
    select coalesce(af.BegDat, c.BegDat)::date as B, core.KoefRefVal(s.ID, v_ardatsum)::int as N
      from ArObj o
      join ArObj_Formula af on af.Key_ID = o.ID and coalesce(af.IsDel, 'N') <> 'Y' and core.OnDat(v_ardatsum, af.BegDat, af.EndDat)
      join Formula_Koef fk on fk.Key_ID = af.Formula_ID and coalesce(fk.IsDel, 'N') <> 'Y'
      join SpKoef s on s.ID = fk.SpKoef_ID and s.WorkName = 'FreezeSumForXMonth'
     where o.Key_ID = v_key and coalesce(o.IsDel, 'N') <> 'Y' and c.IsLand = 'Y'
  loop
    continue when r.B is null or r.N is null;
    v_moment := (r.B + make_interval(months => r.N))::date;
    if v_dat < v_moment then v_end := least(v_end, v_moment - 1); else v_beg := greatest(v_beg, v_moment); end if;
  end loop;
  -- seasonal formulas
  for r in
    select f.BegDay, f.BegMonth, f.EndDay, f.EndMonth
      from ArObj o
      join ArObj_Formula af on af.Key_ID = o.ID and coalesce(af.IsDel, 'N') <> 'Y' and core.OnDat(v_ardatsum, af.BegDat, af.EndDat)
      join Formula f on f.ID = af.Formula_ID and f.IsSeasonal = 'Y'
     where o.Key_ID = v_key and coalesce(o.IsDel, 'N') <> 'Y' and core.OnDat(v_ardatsum, o.BegDat, o.EndDat)
  loop
    select * into v_beg, v_end from core.SeasonPeriod(v_beg, v_end, v_dat, r.BegDay, r.BegMonth, r.EndDay, r.EndMonth);
  end loop;
  if GetConst('BoundSumPeriodWithYear', 'N') = 'Y' then
    v_beg := greatest(v_beg, make_date(y, 1, 1));
    v_last := coalesce((select max(a.PlanEndDat) from AllArendaTableView a where a.Main_ID = v_key), c.EndDat)::date;
    if v_last is null or v_last > make_date(y, 12, 31) then
      v_end := least(v_end, make_date(y, 12, 31));
    end if;
  end if;
  v_begdat := case when v_beg = v_mbeg or v_beg > v_dat or v_beg <= date '1900-01-01' then null else v_beg end;
  v_enddat := case when v_end < v_dat or v_end = v_mend or v_end >= date '2079-01-01' or v_end > c.EndDat::date then null
                   else v_end end;
  if v_begdat > v_enddat then
    v_begdat := null; v_enddat := null;
  end if;
end
$$;

-- The same for the land tax of an owner record: the owner row, its use rows, the plot's values and
-- the rates of its quarter and tax purposes.
create function public.GetPossibleSumPeriodNLG(v_owners_id integer, v_ardatsum timestamp, out v_begdat timestamp,
                                               out v_enddat timestamp)
  language plpgsql stable
as $$
declare
  v_dat date := v_ardatsum::date;
  o record;
  r record;
  v_beg date := date '1900-01-01';
  v_end date := date '2079-01-01';
begin
  select * into o from Owners x where x.ID = v_owners_id;
  if o.ID is null or v_dat is null then
    return;
  end if;
  select * into v_beg, v_end from core.NarrowPeriod(v_beg, v_end, v_dat, o.BegDat::date, o.EndDat::date);
  for r in
    select n.BegDat::date as B, n.EndDat::date as E from LNazn n where n.Owners_ID = o.ID
    union all select k.BegDat, k.EndDat from LKoef k
               where k.Key_ID = o.Key_ID and coalesce(k.IsDel, 'N') <> 'Y' and (k.Owners_ID is null or k.Owners_ID = o.ID)
    union all select kk.BegDat, kk.EndDat from SpKvartalNaznK kk join SpKvartalNazn q on q.ID = kk.Sp_ID
               join Land l on l.ID = o.Key_ID and l.SpKvartal_ID = q.SpKvartal_ID
               join LNazn n on n.Owners_ID = o.ID and n.SpLKNazn_ID = q.SpLKNazn_ID
    union all select kk.BegDat, kk.EndDat from SpLZNaznNlgK kk join LNazn n on n.Owners_ID = o.ID and n.SpLZNaznNlg_ID = kk.Sp_ID
  loop
    select * into v_beg, v_end from core.NarrowPeriod(v_beg, v_end, v_dat, r.B::date, r.E::date);
  end loop;
  v_begdat := case when v_beg > v_dat or v_beg <= date '1900-01-01' or v_beg = o.BegDat::date then null else v_beg end;
  v_enddat := case when v_end < v_dat or v_end >= date '2079-01-01' or v_end = o.EndDat::date then null else v_end end;
  if v_begdat > v_enddat then
    v_begdat := null; v_enddat := null;
  end if;
end
$$;
