-- The income forecast of a kind of income for a year and the two after it. For each of the three
-- years:
--   base   = the planned rent, within that year, of the property and land leases of the kind's budget
--            code that are current (state 2 or 21): the contract's annual sum (its sums row valid at the
--            start of the year's part, else the latest one before it) spread over the days of the year
--            it runs, by its payment scheme (core.FutureSumFormula, as the future income counts it; a
--            scheme that does not say how a part of a period counts counts it by the year's days); a
--            contract without an end runs on, one without a payment scheme plans nothing;
--   factor = the product of the kind's coefficients (SpKoefList) valued on 1 January of that year, as
--            the forecast card lists them; a coefficient without such a value is left out and the text
--            says so;
--   sum    = base * factor, rounded once to the kopeck.
-- The text of the calculation names, for each year, the contracts counted, the base, every coefficient
-- and the result; the run gets an identifier of its own. Nothing is written: the card keeps the sums.

create sequence if not exists core.IncomeForecastSession as integer minvalue 1 no cycle;

-- The planned rent of the leases of a budget code within one year.
create function core.IncomeForecastBase(v_spkbk_id integer, v_year integer, out v_sum numeric, out v_count integer)
  language sql stable
as $$
  with c as (
    select a.ID, false as IsLand, a.BegDat, a.EndDat, a.PlanEndDat, t.ApForYear
      from Arenda a left join SpArDogType t on t.ID = a.SpArDogType_ID
     where a.ID < 700000000 and a.SpKBK_ID = v_spkbk_id and a.SpState_ID in (2, 21) and a.Parent_ID is null
       and coalesce(a.IsDel, 'N') <> 'Y'
    union all
    select a.ID, true, a.BegDat, a.EndDat, a.PlanEndDat, t.ApForYear
      from LArenda a left join SpLArDogType t on t.ID = a.SpLArDogType_ID
     where a.ID >= 700000000 and a.SpKBK_ID = v_spkbk_id and a.SpState_ID in (2, 21) and a.Parent_ID is null
       and coalesce(a.IsDel, 'N') <> 'Y'
  ),
  w as (
    select c.*, greatest(make_date(v_year, 1, 1), coalesce(c.BegDat::date, make_date(v_year, 1, 1))) as R,
           least(make_date(v_year, 12, 31),
                 coalesce(GetDogEndDat(coalesce(c.EndDat, c.PlanEndDat))::date, make_date(v_year, 12, 31))) as E
      from c
  ),
  k as (
    select w.*, sch.N, sch.F, sm.ArLgotSum
      from w
      cross join lateral (
        select (select count(*) from SpPeriod p where p.SpPeriodType_ID = m.SpPeriodType_ID)::integer as N,
               coalesce(pt.IsExcreteFullPeriod, 'N') as F
          from UNPThreme u
          join SpUNPThreme m on m.ID = u.SpUNPThreme_ID
          left join SpPeriodType pt on pt.ID = m.SpPeriodType_ID
         where u.Key_ID = w.ID and coalesce(u.BegDat, timestamp '1900-01-01') <= w.R
         order by (w.R <= coalesce(u.EndDat, timestamp '2079-01-01')) desc, u.BegDat desc nulls last, u.ID desc
         limit 1) sch
      cross join lateral (
        select x.ArLgotSum
          from (select r.ArLgotSum, r.BegDat, r.EndDat, r.ID from ArSum r where not w.IsLand and r.Key_ID = w.ID
                union all
                select r.ArLgotSum, r.BegDat, r.EndDat, r.ID from LArSum r where w.IsLand and r.Key_ID = w.ID) x
         where coalesce(x.BegDat, timestamp '1900-01-01') <= w.R
         order by (w.R <= coalesce(x.EndDat, timestamp '2079-01-01')) desc, x.BegDat desc nulls last, x.ID desc
         limit 1) sm
     where w.R <= w.E
  ),
  s as (
    select core.FutureSumFormula(k.ArLgotSum * case when k.ApForYear = 'Y' then 1 else k.N end, k.N, k.F, k.R, k.E) as Summa
      from k
  )
  select coalesce(sum(s.Summa), 0), count(*) filter (where s.Summa <> 0)::integer from s
$$;

create function public.IncomeForecastCalc(v_user_id integer, v_year integer, v_tekdat timestamp, v_spifc_id integer,
                                          inout v_session_id integer, inout v_summa numeric, inout v_summatxt varchar,
                                          inout v_summa1 numeric, inout v_summa2 numeric)
  language plpgsql
as $$
declare
  v_kind record;
  v_koefs integer[];
  v_y integer;
  v_base numeric;
  v_count integer;
  v_factor numeric;
  v_result numeric;
  v_lines text[] := '{}';
  v_parts text[];
  v_sums numeric[] := '{}';
  r record;
begin
  select f.ID, f.Name, f.SpKBK_ID, f.SpKoefList, k.KBK into v_kind
    from SpIncomeForecast f left join SpKBK k on k.ID = f.SpKBK_ID
   where f.ID = v_spifc_id;
  if v_kind.ID is null then
    raise exception 'Вид дохода с кодом % не найден!', v_spifc_id;
  end if;
  if v_kind.SpKBK_ID is null then
    raise exception 'У вида дохода "%" не указан КБК!', v_kind.Name;
  end if;
  if v_year is null or v_year < 1900 or v_year > 2076 then
    raise exception 'Недопустимый год прогноза: %', v_year;
  end if;
  -- the coefficient ids of the list, in its order; anything that is no number is no coefficient
  v_koefs := array(select x::integer from unnest(string_to_array(coalesce(v_kind.SpKoefList, ''), ',')) with ordinality t(x, n)
                    where btrim(x) ~ '^[0-9]+$' order by n);
  for v_y in v_year .. v_year + 2 loop
    select b.v_sum, b.v_count into v_base, v_count from core.IncomeForecastBase(v_kind.SpKBK_ID, v_y) b;
    v_factor := 1;
    v_parts := array['Год ' || v_y || ': плановые поступления по договорам (' || v_count || ') = '
                     || to_char(v_base, 'FM999999999999990.00')];
    for r in select k.ID, k.Name, v.Val
               from unnest(v_koefs) with ordinality l(id, n)
               join SpKoef k on k.ID = l.id
               left join lateral (select x.Val from SpKoefK x where x.Sp_ID = k.ID and x.BegDat = make_date(v_y, 1, 1)
                                   order by x.ID desc limit 1) v on true
              order by l.n loop
      if r.Val is null then
        v_parts := v_parts || (r.Name || ': нет значения на 01.01.' || v_y || ', не применяется');
      else
        v_factor := v_factor * r.Val;
        v_parts := v_parts || (r.Name || ' = ' || trim_scale(r.Val)::text);
      end if;
    end loop;
    v_result := round(v_base * v_factor, 2);
    v_parts := v_parts || ('итого ' || to_char(v_result, 'FM999999999999990.00'));
    v_lines := v_lines || array_to_string(v_parts, '; ');
    v_sums := v_sums || v_result;
  end loop;
  v_summa := v_sums[1];
  v_summa1 := v_sums[2];
  v_summa2 := v_sums[3];
  v_summatxt := left('КБК ' || coalesce(v_kind.KBK, '') || ' (' || v_kind.Name || ')' || E'\r\n'
                     || array_to_string(v_lines, E'\r\n'), 8000);
  v_session_id := nextval('core.IncomeForecastSession');
end
$$;
