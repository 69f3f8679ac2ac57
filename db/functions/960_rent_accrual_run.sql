-- The system's own rent accrual: for every year, scheme, period and contract of the run, the days the
-- contract and its tenant act in the period are priced by the contract's planned sums and written as
-- one accrual row, with one protocol line.

-- A date as the protocols write it.
create function core.DatText(v_dat date) returns text
  language sql immutable
as $$
  select to_char(v_dat, 'DD.MM.YYYY')
$$;

-- A date a setting holds (yyyy-mm-dd or dd.mm.yyyy); null for anything else.
create function core.TextDate(v_text text) returns date
  language plpgsql immutable
as $$
begin
  if btrim(coalesce(v_text, '')) ~ '^\d{4}-\d{2}-\d{2}$' then
    return btrim(v_text)::date;
  elsif btrim(coalesce(v_text, '')) ~ '^\d{2}\.\d{2}\.\d{4}$' then
    return to_date(btrim(v_text), 'DD.MM.YYYY');
  end if;
  return null;
exception when others then
  return null;
end
$$;

-- The accrual date of a period in a year: its day cut to the month's length (29 February only in
-- leap years).
create function public.UGetDatForPeriod(v_spperiod_id integer, v_god integer) returns date
  language sql stable
as $$
  select make_date(x.y, x.m, least(x.d, extract(day from make_date(x.y, x.m, 1) + interval '1 month - 1 day')::integer))
    from SpPeriod p
   cross join lateral (select v_god + coalesce(p.NachAPAddYear, 0) as y, coalesce(nullif(p.NachApMes, 0), 1) as m,
                              greatest(coalesce(nullif(p.NachApDay, 0), 1), 1) as d) x
   where p.ID = v_spperiod_id
$$;

-- A contract's document counts for a period once it is delivered by the period's accrual date; one
-- never delivered counts from its start.
create function public.LIsDeliveryDocForPeriod(v_deliverydat timestamp, v_begdat timestamp, v_nachdat date)
  returns boolean
  language sql immutable
as $$
  select coalesce(v_deliverydat, v_begdat)::date <= v_nachdat
$$;

-- The first and last day of a period in a year.
create function core.PeriodBegDat(v_spperiod_id integer, v_god integer) returns date
  language sql stable
as $$
  select make_date(v_god, coalesce(p.BegMes, 1), 1) from SpPeriod p where p.ID = v_spperiod_id
$$;

create function core.PeriodEndDat(v_spperiod_id integer, v_god integer) returns date
  language sql stable
as $$
  select (make_date(v_god, coalesce(p.EndMes, 12), 1) + interval '1 month - 1 day')::date
    from SpPeriod p where p.ID = v_spperiod_id
$$;

-- The part of a planned sum that falls on some days of a period, with the arithmetic as text. An
-- annual sum counts by the days of the year, a whole period of a type that counts whole periods as
-- the sum over the number of periods; a sum per period counts by the days of the period.
create function public.LGetSumNachForDays(v_sum numeric, v_days integer, v_perdays integer, v_periods integer,
  v_yeardays integer, v_excrete boolean, v_annual boolean, v_partofperiod boolean,
  out v_res numeric, out v_text text)
  language plpgsql immutable
as $$
declare
  v_s text := SumToStr(v_sum);
begin
  if v_days <= 0 then
    v_res := 0; v_text := '';
  elsif not v_annual then
    if v_days >= v_perdays then
      v_res := v_sum; v_text := v_s;
    else
      v_res := v_sum * v_days / v_perdays; v_text := v_s || '*' || v_days || '/' || v_perdays;
    end if;
  elsif v_partofperiod then
    v_res := v_sum / v_periods * v_days / v_perdays;
    v_text := v_s || '/' || v_periods || '*' || v_days || '/' || v_perdays;
  elsif v_excrete and v_days = v_perdays then
    v_res := v_sum / v_periods; v_text := v_s || '/' || v_periods;
  elsif v_excrete and v_days > v_perdays then
    v_res := v_sum / v_periods + v_sum * (v_days - v_perdays) / v_yeardays;
    v_text := v_s || '/' || v_periods || ' + ' || v_s || '*' || (v_days - v_perdays) || '/' || v_yeardays;
  else
    v_res := v_sum * v_days / v_yeardays; v_text := v_s || '*' || v_days || '/' || v_yeardays;
  end if;
end
$$;

-- New accrual rows of a run wait in a transaction-local table and go into UNachPlat 200 at a time.
create function core.RentStageOpen() returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.t_unachplat_stage') is null then
    create temp table t_unachplat_stage (like UNachPlat including defaults) on commit drop;
  end if;
end
$$;

create function core.RentStageFlush() returns void
  language plpgsql
as $$
begin
  perform core.RentStageOpen();
  insert into UNachPlat select * from t_unachplat_stage;
  truncate t_unachplat_stage;
end
$$;

-- Writes one accrual of a contract and tenant for a period (mode 0 keeps what is there, mode 1
-- replaces rows not entered by hand) and its protocol line; gives the protocol kind (1 written, 2
-- replaced, 3 kept, 4 nothing), the note and the warnings.
create function public.DoNach(v_reestr integer, v_arenda_id integer, v_subj_id integer, v_kind integer,
  v_state integer, v_spperiod_id integer, v_god integer, v_dat date, v_summa numeric, v_kbk integer, v_expl text,
  v_regim integer, v_platoper_id integer, v_user_id integer, v_realnach integer, v_allsubjects boolean,
  inout v_warn text, v_extrastate integer default null, v_stage boolean default false, v_logsession integer default null,
  v_docs_id integer default null, out v_protkind integer, out v_note text, out v_row_id integer)
  language plpgsql
as $$
declare
  v_companion integer := case v_kind when 11 then 10 when 10 then 11 else v_kind end;
  v_old record;
  v_sum numeric := round(v_summa, 2);
  v_text text;
begin
  v_note := ''; v_protkind := 4; v_row_id := null;
  if v_subj_id is null then
    v_warn := SetTextStr(v_warn, 'ОШИБКА!!! Не определен (отсутствует) субъект начисления!');
    return;
  end if;
  create temp table if not exists t_donach_old (ID integer, Summa numeric, IsManual char(1)) on commit drop;
  truncate t_donach_old;
  insert into t_donach_old
  select n.ID, n.Summa, n.IsManual
    from UNachPlat n
    left join SpPeriod o on o.ID = n.SpPeriod_ID
    left join SpPeriod p on p.ID = v_spperiod_id
   where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_arenda_id and n.Subj_ID = v_subj_id
     and n.SpUNPType_ID in (v_kind, v_companion) and n.God = v_god and n.SpUNPState_ID in (v_state, v_extrastate)
     -- an accrual of no period is the row of its date
     and case when p.ID is null then n.SpPeriod_ID is null and n.Dat::date = v_dat
              else o.ID is null or (o.BegMes <= p.EndMes and o.EndMes >= p.BegMes) end
     and coalesce(n.UPlatOper_ID_Last, 0) <> coalesce(v_platoper_id, 0)
     and n.Summa * v_sum >= 0;
  select count(*) as N, coalesce(sum(t.Summa), 0) as S, bool_or(t.IsManual = 'Y') as Manual into v_old from t_donach_old t;
  v_text := '(' || SumToStr(v_old.S) || ' руб.  - ' || v_old.N || ' зап.), которое ';
  if v_old.N > 0 and v_regim = 0 then
    v_protkind := 3;
    if v_old.S <> v_sum then
      v_warn := SetTextStr(v_warn, 'В результате начисления в режиме РАСЧЕТ УЖЕ СДЕЛАН (Игнорирование предыдущего расчета) '
                                   || 'оставлено старое значение начисления ' || v_text || 'не совпадает с рассчитанным ('
                                   || SumToStr(v_sum) || ' руб.)');
    else
      v_note := 'Оставлено старое значение ' || SumToStr(v_old.S) || ' руб., которое совпадает с рассчитанным';
    end if;
  elsif v_old.N > 0 and v_old.Manual then
    v_protkind := 3;
    if v_old.S <> v_sum then
      v_warn := SetTextStr(v_warn, 'В результате действия принципа ПРИОРИТЕТА РУЧНОГО ВВОДА оставлено старое значение '
                                   || 'начисления ' || v_text || 'не совпадает с рассчитанным ('
                                   || SumToStr(v_sum) || ' руб.)');
    else
      v_note := 'В результате действия принципа ПРИОРИТЕТА РУЧНОГО ВВОДА оставлено старое значение начисления '
                || v_text || 'совпадает с рассчитанным';
    end if;
  end if;
  if v_protkind = 3 then
    return;
  end if;
  if v_realnach = 1 and v_regim = 1 and v_allsubjects then
    -- the contract's rows of other tenants for the period give way, unless this run wrote them
    delete from UNachPlat n
     using SpPeriod p
     where p.ID = v_spperiod_id and n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_arenda_id
       and n.Subj_ID is distinct from v_subj_id and n.SpUNPType_ID in (v_kind, v_companion) and n.God = v_god
       and n.SpUNPState_ID = v_state and coalesce(n.IsManual, 'N') <> 'Y' and n.SpPeriod_ID = v_spperiod_id
       and coalesce(n.UPlatOper_ID_Last, 0) <> coalesce(v_platoper_id, 0);
  end if;
  if v_realnach = 1 and v_old.N = 1 then
    select t.ID into v_row_id from t_donach_old t;
    update UNachPlat n
       set Subj_ID = v_subj_id, Dat = v_dat, SpPeriod_ID = v_spperiod_id, God = v_god, Summa = v_sum, SpKBK_ID = v_kbk,
           Prim = v_expl, SpUNPType_ID = v_kind, SpUNPState_ID = v_state, UPlatOper_ID_Last = v_platoper_id,
           Docs_ID = coalesce(v_docs_id, n.Docs_ID),
           ChangeDat = localtimestamp, User_ID = v_user_id, LastAccess = localtimestamp
     where n.ID = v_row_id;
    if v_logsession is not null then
      insert into UNachPlatLog select v_logsession, n.* from UNachPlat n where n.ID = v_row_id;
    end if;
    v_protkind := 2;
  else
    if v_old.N > 1 then
      if v_realnach = 1 then
        delete from UNachPlatDocsLink l using t_donach_old t where l.UNachPlat_ID = t.ID;
        delete from UNachPlat n using t_donach_old t where n.ID = t.ID;
      end if;
      v_note := SetTextStr(v_note, 'Удалены  старые начисления (' || v_old.N || ' зап.) - ' || SumToStr(v_old.S)
                                   || ' руб.');
      v_protkind := 2;
    else
      v_protkind := 1;
    end if;
    if v_realnach = 1 then
      v_row_id := gen.GetGenValue('UNachPlat');
      perform core.RentStageOpen();
      insert into t_unachplat_stage (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPlatOper_ID_Last,
                                     SpUNPType_ID, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, Prim, User_ID, ChangeDat,
                                     LastAccess, Docs_ID)
      values (v_row_id, v_reestr, v_arenda_id, v_subj_id, v_state, v_platoper_id, v_platoper_id, v_kind, v_dat,
              v_spperiod_id, v_god, v_sum, v_kbk, v_expl, v_user_id, localtimestamp, localtimestamp, v_docs_id);
      if v_logsession is not null then
        insert into UNachPlatLog select v_logsession, n.* from t_unachplat_stage n where n.ID = v_row_id;
      end if;
      if not v_stage or (select count(*) from t_unachplat_stage) >= 200 then
        perform core.RentStageFlush();
      end if;
    end if;
  end if;
  v_note := SetTextStr(v_note, 'Выполнено новое начисление ' || SumToStr(v_sum) || ' руб.' || E'\r\n' || v_expl);
end
$$;

-- The rent of a contract for the days from ABeg to AEnd of a period: the planned sums in force,
-- taken from the end of the stretch backwards, the newest document's first.
create function public.LAutoNachAP_UNP_FI_NP_Two(v_arenda_id integer, v_beg date, v_end date, v_spperiod_id integer, v_god integer,
  v_annual boolean, inout v_warn text, inout v_err text, out v_sum numeric, out v_text text)
  language plpgsql stable
as $$
declare
  v_type record;
  v_periods integer;
  v_perdays integer := core.PeriodEndDat(v_spperiod_id, v_god) - core.PeriodBegDat(v_spperiod_id, v_god) + 1;
  v_yeardays integer := make_date(v_god + 1, 1, 1) - make_date(v_god, 1, 1);
  v_cur date := v_end;
  v_covered integer := 0;
  s record;
  v_from date;
  p record;
  v_guard integer := 0;
  -- a sum set by an agreement may be held to the agreement's own term
  v_bydoc boolean := GetConst('LimitSumPeriodByDocPeriod', 'N') = 'Y';
begin
  v_sum := 0; v_text := '';
  select t.* into v_type from SpPeriod x join SpPeriodType t on t.ID = x.SpPeriodType_ID where x.ID = v_spperiod_id;
  v_periods := greatest((select count(*) from SpPeriod x2 join SpPeriod x on x.SpPeriodType_ID = x2.SpPeriodType_ID
                         where x.ID = v_spperiod_id), 1);
  for s in select a.ID, a.BegDat from AllArSumView a
            where a.Key_ID = v_arenda_id and a.BegDat::date > coalesce(a.EndDat, '2079-01-01')::date
              and a.BegDat::date <= v_end and coalesce(a.EndDat, '2079-01-01')::date >= v_beg loop
    v_err := SetTextStr(v_err, 'Дата начала действия суммы превосходит дату окончания (Документ с кодом '
                               || coalesce(s.ID, 0) || ')');
  end loop;
  while v_cur >= v_beg and v_guard < 1000 loop
    v_guard := v_guard + 1;
    select a.ArLgotSum, greatest(coalesce(a.BegDat, '1900-01-01')::date, v_beg,
                                 case when v_bydoc then d.BegDat::date end) as F into s
      from AllArSumView a
      left join AllArendaTableView d on d.ID = a.Arenda_ID
     where a.Key_ID = v_arenda_id and coalesce(a.BegDat, '1900-01-01')::date <= v_cur
       and coalesce(a.EndDat, '2079-01-01')::date >= v_cur
       and coalesce(a.BegDat, '1900-01-01')::date <= coalesce(a.EndDat, '2079-01-01')::date
       and (not v_bydoc or (coalesce(d.BegDat, '1900-01-01')::date <= v_cur
                            and coalesce(d.EndDat, d.PlanEndDat, '2079-01-01')::date >= v_cur))
     order by d.DeliveryDat desc nulls last, a.BegDat desc nulls last, a.ID desc
     limit 1;
    if not found then
      -- an uncovered stretch: on to the latest sum ending before it
      select max(least(coalesce(a.EndDat, '2079-01-01')::date,
                       case when v_bydoc then coalesce(d.EndDat, d.PlanEndDat, '2079-01-01')::date end)) into v_from
        from AllArSumView a
        left join AllArendaTableView d on d.ID = a.Arenda_ID
       where a.Key_ID = v_arenda_id
         and least(coalesce(a.EndDat, '2079-01-01')::date,
                   case when v_bydoc then coalesce(d.EndDat, d.PlanEndDat, '2079-01-01')::date end) < v_cur
         and coalesce(a.BegDat, '1900-01-01')::date <= coalesce(a.EndDat, '2079-01-01')::date;
      exit when v_from is null or v_from < v_beg;
      v_cur := v_from;
      continue;
    end if;
    select * into p from LGetSumNachForDays(s.ArLgotSum, v_cur - s.F + 1, v_perdays, v_periods, v_yeardays,
                                            coalesce(v_type.IsExcreteFullPeriod, 'N') = 'Y', v_annual,
                                            coalesce(v_type.CalcPeriodPartForPeriodDays, 'N') = 'Y');
    v_sum := v_sum + p.v_res;
    v_text := case when v_text = '' then p.v_text else p.v_text || ' + ' || v_text end;
    v_covered := v_covered + (v_cur - s.F + 1);
    v_cur := s.F - 1;
  end loop;
  if v_covered < v_end - v_beg + 1 then
    v_warn := SetTextStr(v_warn, 'Основное начисление выполнено за ' || v_covered || ' из ' || (v_end - v_beg + 1)
                                 || ' дней! Проверьте таблицу планируемой АП!!!');
  end if;
  v_sum := round(v_sum, 2);
end
$$;

-- What supplementary agreements delivered in the year after the start of their sums still owe for
-- the periods accrued before they came: each earlier period of the tenant recomputed with the sums now
-- known against the rows written for it. From the year WithOneDopSumYear the whole difference goes
-- into the first period after the delivery; before it, in equal parts into the periods from that one
-- to the year's end.
create function core.RentLateAgreements(v_reestr integer, v_arenda_id integer, v_subj_id integer, v_state integer,
  v_spperiod_id integer, v_god integer, v_annual boolean, v_from date, v_to date, out v_sum numeric, out v_text text)
  language plpgsql
as $$
declare
  v_ptype integer;
  v_num integer;
  v_oneyear integer := case when btrim(GetConst('WithOneDopSumYear', '2079')) ~ '^[0-9]{1,4}$'
                            then btrim(GetConst('WithOneDopSumYear', '2079'))::integer else 2079 end;
  g record;
  p record;
  r record;
  v_q record;
  v_diff numeric;
  v_parts integer;
begin
  v_sum := 0; v_text := '';
  select x.SpPeriodType_ID, x.NumPeriod into v_ptype, v_num from SpPeriod x where x.ID = v_spperiod_id;
  for g in
    select d.ID, d.DeliveryDat::date as D, min(coalesce(x.BegDat, '1900-01-01'))::date as SumBeg
      from AllArSumView x join AllArendaTableView d on d.ID = x.Arenda_ID
     where x.Key_ID = v_arenda_id and d.ID <> v_arenda_id and d.DeliveryDat is not null
       and extract(year from d.DeliveryDat) = v_god and d.DeliveryDat::date <= core.PeriodEndDat(v_spperiod_id, v_god)
     group by d.ID, d.DeliveryDat
  loop
    -- the period of the delivery
    select x.ID, x.NumPeriod, core.PeriodBegDat(x.ID, v_god) as B into v_q
      from SpPeriod x
     where x.SpPeriodType_ID = v_ptype and extract(month from g.D) between x.BegMes and x.EndMes
     order by x.NumPeriod limit 1;
    continue when v_q.ID is null or g.SumBeg >= v_q.B;
    continue when v_god >= v_oneyear and v_q.ID <> v_spperiod_id;
    v_diff := 0;
    for p in
      select n.SpPeriod_ID, n.God, sum(n.Summa) as S
        from (select * from UNachPlat union all select * from t_unachplat_stage) n
        join SpPeriod x on x.ID = n.SpPeriod_ID
       where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_arenda_id and n.Subj_ID is not distinct from v_subj_id
         and n.SpUNPType_ID = 11 and n.SpUNPState_ID = v_state and x.SpPeriodType_ID = v_ptype
         and core.PeriodBegDat(x.ID, n.God) < v_q.B and core.PeriodEndDat(x.ID, n.God) >= g.SumBeg
       group by n.SpPeriod_ID, n.God
    loop
      select * into r from public.LAutoNachAP_UNP_FI_NP_Two(v_arenda_id, greatest(core.PeriodBegDat(p.SpPeriod_ID, p.God), v_from),
                                            least(core.PeriodEndDat(p.SpPeriod_ID, p.God), v_to), p.SpPeriod_ID, p.God,
                                            v_annual, '', '');
      v_diff := v_diff + coalesce(r.v_sum, 0) - p.S;
    end loop;
    continue when v_diff = 0;
    v_parts := case when v_god >= v_oneyear then 1
                    else (select count(*) from SpPeriod x where x.SpPeriodType_ID = v_ptype and x.NumPeriod >= v_q.NumPeriod) end;
    v_diff := round(v_diff / greatest(v_parts, 1), 2);
    v_sum := v_sum + v_diff;
    v_text := v_text || ' + ДС(' || SumToStr(v_diff) || case when v_parts > 1 then ' = 1/' || v_parts else '' end
              || ' от ' || core.DatText(g.D) || ')';
  end loop;
end
$$;

-- The period of a period type that holds a date, and its accrual date in the date's year.
create function core.RentNachDatOfDay(v_periodtype integer, v_dat date) returns date
  language sql stable
as $$
  select UGetDatForPeriod(x.ID, extract(year from v_dat)::integer)
    from SpPeriod x
   where x.SpPeriodType_ID = v_periodtype and extract(month from v_dat) between x.BegMes and x.EndMes
   order by x.NumPeriod limit 1
$$;

-- Removes the contract's accruals of rent and actual use of the register and state that other runs
-- wrote outside its term; gives the note of how many and how much.
create function core.RentDeleteOutside(v_reestr integer, v_arenda_id integer, v_state integer, v_platoper_id integer,
  v_after date, v_before date) returns text
  language plpgsql
as $$
declare
  v_note text := '';
  d record;
begin
  for d in
    select w.After, array_agg(n.ID) filter (where n.ID is not null) as Ids, count(n.ID) as N,
           coalesce(sum(n.Summa), 0) as S
      from (values (true), (false)) w(After)
      left join UNachPlat n
        on n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_arenda_id and n.SpUNPType_ID in (10, 11)
       and n.SpUNPState_ID = v_state and coalesce(n.IsManual, 'N') <> 'Y'
       and coalesce(n.UPlatOper_ID, 0) <> coalesce(v_platoper_id, 0)
       and coalesce(n.UPlatOper_ID_Last, 0) <> coalesce(v_platoper_id, 0)
       and ((w.After and n.Dat::date > v_after) or (not w.After and n.Dat::date < v_before))
     group by w.After order by w.After desc
  loop
    continue when d.N = 0;
    delete from UNachPlatDocsLink l where l.UNachPlat_ID = any (d.Ids);
    delete from UNachPlat n where n.ID = any (d.Ids);
    v_note := SetTextStr(v_note, case when d.After then 'Удалено начислений после даты расторжения '
                                      else 'Удалено начислений до даты подписания ' end
                                 || d.N || ' шт. на сумму ' || SumToStr(d.S) || ' руб.');
  end loop;
  return v_note;
end
$$;

-- The run's two deletions: accruals after the termination date, and before the signing date.
create function core.DelNachAfter(v_reestr integer, v_arenda_id integer, v_state integer, v_platoper_id integer,
  v_after date) returns text
  language sql
as $$
  select core.RentDeleteOutside(v_reestr, v_arenda_id, v_state, v_platoper_id, v_after, null)
$$;

create function core.DelNachBefore(v_reestr integer, v_arenda_id integer, v_state integer, v_platoper_id integer,
  v_before date) returns text
  language sql
as $$
  select core.RentDeleteOutside(v_reestr, v_arenda_id, v_state, v_platoper_id, null, v_before)
$$;

-- One contract for one period of a scheme: each tenant acting in the period gets the rent of its days;
-- the days before the contract's start (its initial period) and after its termination until the
-- premises are vacated are accrued as their own rows where the scheme says so.
create function public.LAutoNachAP_UNP_FI_NP_One(v_reestr integer, v_spunpthreme_id integer, v_regim integer,
  v_arenda_id integer, v_forarsubjid integer, v_spperiod_id integer, v_god integer, v_state integer,
  v_platoper_id integer, v_user_id integer, v_realnach integer, v_thbeg date, v_thend date,
  inout v_alldogovors integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
  inout v_allsum numeric, inout v_alldogovorssum numeric, inout v_resstr text, v_instage boolean default false,
  v_unachplatlog_session_id integer default null)
  language plpgsql
as $$
declare
  a record;
  s record;
  t record;
  q record;
  v_pbeg date := core.PeriodBegDat(v_spperiod_id, v_god);
  v_pend date := core.PeriodEndDat(v_spperiod_id, v_god);
  v_nachdat date := UGetDatForPeriod(v_spperiod_id, v_god);
  v_ptype integer := (select x.SpPeriodType_ID from SpPeriod x where x.ID = v_spperiod_id);
  v_beg date;
  v_end date;
  v_cbeg date;
  v_cend date;
  v_ibeg date;
  v_ikind integer;
  v_fact date;
  v_after boolean;
  v_akind integer;
  v_cwarn text := '';
  v_delnote text := '';
  v_warn text;
  v_err text;
  v_rent record;
  v_rsum numeric;
  v_rtext text;
  v_pk integer;
  v_rowid integer;
  v_annual boolean;
  v_pereustup boolean := GetConst('WorkWithPereustup', 'Y') = 'Y';
  v_auctiondays integer := coalesce(nullif(btrim(GetConst('AuctionDayToPayAP', '0')), '')::integer, 0);
  v_note text;
  v_status integer;
  v_acting boolean;
  v_other boolean;
  v_pred record;
  v_succ record;
  v_nofi boolean := false;
  v_yearsum numeric;
  v_earlier numeric;
  v_periods integer;
  v_kind integer;
  v_pret boolean;
  v_forfeit boolean;
  v_due boolean := false;
  v_checkdat date;
  v_kbk integer;
  v_penkbk integer;
  v_cr record;
  v_noreg boolean := false;
  v_ustdat date;
  v_rowdat date;
  v_off numeric;
  v_done numeric;
  v_offnote text;
  v_late record;
begin
  perform core.RentStageOpen();
  select * into a from AllArendaTableView_table x where x.ID = v_arenda_id;
  -- only a current main contract delivered by the accrual date is accrued
  if a.ID is null or not (a.SpState_ID in (2, 21, 3) or (a.SpState_ID = 4 and a.SpArDogType_ID in (137, 138, 128)))
     or coalesce(a.Parent_ID, 0) not in (0, a.ID)
     or (v_realnach = 1 and coalesce(a.IsClosed, 'N') = 'Y') or not coalesce(LIsDeliveryDocForPeriod(a.DeliveryDat, a.BegDat, v_nachdat), true) then
    return;
  end if;
  -- the scheme's validity on the contract cuts the period
  if v_nachdat < v_thbeg and not (v_thend between v_pbeg and v_pend) then
    return;
  end if;
  select * into s from SpUNPThreme x where x.ID = v_spunpthreme_id;
  -- the scheme's own state stands for the live one; kind 137 accrues reference rows unless its scheme
  -- accrues live ones
  if v_state = 2 and s.SpUNPState_ID is not null then
    v_state := s.SpUNPState_ID;
  end if;
  if a.SpArDogType_ID = 137 and coalesce(s.SpUNPState_ID, 0) <> 2 then
    v_state := 4;
  end if;
  -- a pretension contract's rent is actual use, and it replaces live rows too
  v_pret := coalesce((select k.IsPretension from SpArDogType k where k.ID = a.SpArDogType_ID and a.IsLand = 'N'
                      union all
                      select k.IsPretension from SpLArDogType k where k.ID = a.SpArDogType_ID and a.IsLand = 'Y'
                      limit 1), 'N') = 'Y';
  v_kind := case when v_pret then 10 else 11 end;
  -- a pretension contract under claim: its run-made actual-use rows of the scheme's state become live
  -- before they are replaced
  if v_pret and v_realnach = 1 and v_state <> 2 and GetConst('MakeActualNachInPretFI', 'N') = 'Y'
     and (exists (select 1 from UNachPlat n where n.Arenda_ID = a.ID and n.SpUNPType_ID = 20)
          or exists (select 1 from Isk i where i.Arenda_ID = a.ID)) then
    update UNachPlat n set SpUNPState_ID = 2
     where n.Arenda_ID = a.ID and n.SpUNPType_ID = 10 and n.SpUNPState_ID = v_state
       and coalesce(n.IsManual, 'N') <> 'Y';
  end if;
  v_beg := greatest(v_pbeg, v_thbeg);
  v_end := least(v_pend, v_thend);
  v_cbeg := coalesce(a.NachBegDat, a.BegDat)::date;
  v_cend := coalesce(GetDogEndDat(a.EndDat)::date, '2079-01-01');
  -- a contract continuing a previous one starts when that one ended
  if a.PredArenda_ID is not null and coalesce(s.NotUsePredArenda, 'N') <> 'Y' then
    select x.ID, x.EndDat into v_pred from AllArendaTableView_table x where x.ID = a.PredArenda_ID;
    if v_pred.ID is null then
      v_cwarn := 'Не найден предыдущий договор';
    elsif v_pred.EndDat is null then
      v_cwarn := 'Предыдущий договор не закрыт. Расчет выполнен с учетом даты начала договора ' || core.DatText(v_cbeg);
    else
      v_cbeg := GetDogEndDat(v_pred.EndDat)::date + 1;
      v_cwarn := 'Имеется предыдущий договор. Дата начала переопределена на дату расторжения предыдущего договора '
                 || core.DatText(v_pred.EndDat::date);
    end if;
    -- told where the start lies, not in every later period
    if v_cbeg is null or v_cbeg not between v_beg and v_end then
      v_cwarn := '';
    end if;
  end if;
  -- re-registered into a sale or privatisation: the lease ends before the new contract
  select x.ID, x.BegDat, x.UstRegDat into v_succ
    from AllArendaTableView_table x
   where x.PredArenda_ID = a.ID and x.SpArDogType_ID in (169, 131, 132) and x.SpState_ID in (2, 21, 3)
   order by x.ID limit 1;
  if v_succ.ID is not null
     and (case when GetConst('LClosePredDogDat', '') = 'BegDat' then v_succ.BegDat
               else coalesce(v_succ.UstRegDat, v_succ.BegDat) end)::date - 1 < v_cend then
    v_cend := (case when GetConst('LClosePredDogDat', '') = 'BegDat' then v_succ.BegDat
                    else coalesce(v_succ.UstRegDat, v_succ.BegDat) end)::date - 1;
    v_nofi := true;
    if v_cend between v_beg and v_end then
      v_cwarn := SetTextStr(v_cwarn, 'Договор переоформлен в договор продажи/приватизации. Дата окончания договора '
                                     || 'переопределена на ' || core.DatText(v_cend));
    end if;
  end if;
  -- a contract of a year or more made since the registration start counts from its state registration
  v_ustdat := core.TextDate(case when v_reestr < 210 then GetConst('StartUstDatForNach', '')
                                 else GetConst('LStartUstDatForNach', '') end);
  if coalesce(s.FIbeforUstReg, 'N') <> 'Y' and v_ustdat is not null
     and coalesce(a.UstRegDat, a.DogDat, a.BegDat)::date >= v_ustdat
     and coalesce(a.EndDat, a.PlanEndDat, '2079-01-01')::date - a.BegDat::date >= 365 then
    if a.UstRegDat is null or a.UstRegDat::date > v_end then
      v_noreg := true;
    else
      v_cbeg := greatest(v_cbeg, a.UstRegDat::date);
    end if;
  end if;
  -- the initial period: within the first period's row, its own row, or actual use
  v_ibeg := a.NachPerBegDat::date;
  v_ikind := null;
  if v_ibeg is not null and v_ibeg < v_cbeg then
    if coalesce(s.DoSeparateNachAPForNachPer, 'N') = 'Y' then
      v_ikind := 8;
    elsif coalesce((select r.WithFI from SpUNPReestr r where r.ID = v_reestr), 'N') = 'Y'
          and v_god >= coalesce(nullif(GetConst('WithFIYear', '1900'), '')::integer, 1900)
          and coalesce(s.WithAPinNachPer, 'N') <> 'Y' then
      v_ikind := 10;
    else
      v_cbeg := v_ibeg;
    end if;
  end if;
  -- after termination until the premises are vacated
  v_fact := coalesce(a.FactEndDat::date, '2078-01-01');
  v_forfeit := s.PenaltyAfterEndDat_Days is not null and a.EndDat is not null and not v_nofi;
  if v_forfeit then
    -- twice the rent after termination for a contract that ended after the check date, or without one
    -- for a contract longer than the days allowed
    v_checkdat := coalesce(
      (select max(d.EndDat)::date from Docs d join SpDocNapr n on n.ID = d.SpDocNapr_ID
        where d.Key_ID = a.ID and n.WorkName = 'PenaltyAfterEndDat_CheckDat' and coalesce(d.IsDel, 'N') <> 'Y'),
      (select max(coalesce(k.OnDat, k.BegDat))::date
         from (select Key_ID, SpKoef_ID, OnDat, BegDat from Koef union all select Key_ID, SpKoef_ID, OnDat, BegDat from LKoef) k
         join SpKoef x on x.ID = k.SpKoef_ID
        where k.Key_ID = a.ID and x.WorkName = 'PenaltyAfterEndDat_CheckDat'));
    v_due := case when v_checkdat is not null then a.EndDat::date > v_checkdat
                  else a.EndDat::date - v_cbeg > coalesce(
                         (select k.Val from (select Key_ID, SpKoef_ID, Val, ID from Koef
                                             union all select Key_ID, SpKoef_ID, Val, ID from LKoef) k
                            join SpKoef x on x.ID = k.SpKoef_ID
                           where k.Key_ID = a.ID and x.WorkName = 'PenaltyAfterEndDat_Days' order by k.ID limit 1),
                         s.PenaltyAfterEndDat_Days) end;
    if not v_due and v_realnach = 1 then
      delete from UNachPlat n
       where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = a.ID and n.SpUNPType_ID = 19 and n.UPlatOper_ID is not null
         and coalesce(n.IsManual, 'N') <> 'Y' and n.UPlatOper_ID <> coalesce(v_platoper_id, 0);
    end if;
  end if;
  v_after := a.EndDat is not null and not v_nofi and (coalesce(s.FIafterEndDat, 'N') = 'Y' or v_due);
  v_akind := case when v_due then 19 when coalesce(s.FIafterEndDatViceAP, 'N') = 'Y' then 11 else 10 end;
  v_penkbk := a.SpKBK_ID;
  if v_due and exists (select 1 from SpUNPReestr r where r.ID = 245 and coalesce(r.IsDel, 'N') <> 'Y')
     and (select u.USE_SpKBK_ID_ForPenja from SpUNPType u where u.ID = 19) = 'Y' then
    v_penkbk := coalesce((select case when k.SpKBK_ID_ForPenja ~ '^\s*[0-9]+\s*$' then btrim(k.SpKBK_ID_ForPenja)::integer end
                            from SpKBK k where k.ID = a.SpKBK_ID), a.SpKBK_ID);
  end if;
  v_annual := coalesce((select k.ApForYear from SpArDogType k where k.ID = a.SpArDogType_ID and a.IsLand = 'N'
                        union all
                        select k.ApForYear from SpLArDogType k where k.ID = a.SpArDogType_ID and a.IsLand = 'Y'
                        limit 1), 'Y') = 'Y';
  -- another tenant acts in the period only while the contract does
  v_acting := greatest(v_beg, v_cbeg) <= least(v_end, v_cend) and exists (select 1 from ArSubj x
                       where x.Key_ID = a.ID and x.SpSubjType_ID in (1, 10) and coalesce(x.IsTestator, 'N') <> 'Y'
                         and coalesce(x.BegDat, '1900-01-01')::date <= least(v_end, v_cend)
                         and coalesce(x.EndDat, '2079-01-01')::date >= greatest(v_beg, v_cbeg));
  if v_realnach = 1 and v_cbeg is not null and extract(year from v_cbeg) >= 1950 then
    v_delnote := SetTextStr(core.DelNachAfter(v_reestr, a.ID, v_state, v_platoper_id,
                                              case when a.EndDat is not null or v_nofi
                                                   then core.RentNachDatOfDay(v_ptype, case when v_after then v_fact - 1
                                                                                           else v_cend end) end),
                            core.DelNachBefore(v_reestr, a.ID, v_state, v_platoper_id,
                                               core.RentNachDatOfDay(v_ptype, least(v_cbeg, coalesce(v_ibeg, v_cbeg)))));
    if a.EndDat is null then
      delete from UNachPlat n
       where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = a.ID and n.SpUNPType_ID = 19
         and coalesce(n.IsManual, 'N') <> 'Y' and coalesce(n.UPlatOper_ID, 0) <> coalesce(v_platoper_id, 0);
    end if;
  end if;
  for t in
    select x.Subj_ID, coalesce(x.BegDat, '1900-01-01')::date as B, coalesce(x.EndDat, '2079-01-01')::date as E
      from ArSubj x
     where x.Key_ID = a.ID and coalesce(x.IsTestator, 'N') <> 'Y'
       and (x.SpSubjType_ID = 1 or (v_pereustup and x.SpSubjType_ID = 10))
       and coalesce(x.BegDat, '1900-01-01')::date <= v_pend
       and coalesce(x.EndDat, '2079-01-01')::date >= make_date(v_god, 1, 1)
       and (coalesce(v_forarsubjid, 0) = 0 or x.Subj_ID = v_forarsubjid)
    union all
    select null, null, null
     where not exists (select 1 from ArSubj x where x.Key_ID = a.ID and x.SpSubjType_ID in (1, 10))
     order by 1
  loop
    -- the pairs of this tenant: the term, the initial period of its own, the stretch after termination
    v_other := (v_ikind is not null and greatest(v_beg, v_ibeg, t.B) <= least(v_end, v_cbeg - 1, t.E))
               or (v_after and greatest(v_beg, v_cend + 1, t.B) <= least(v_end, v_fact - 1, t.E));
    for q in
      select * from (values
        (1, v_kind, greatest(v_beg, v_cbeg, t.B), least(v_end, v_cend, t.E)),
        (2, v_ikind, greatest(v_beg, v_ibeg, t.B), least(v_end, v_cbeg - 1, t.E)),
        (3, v_akind, greatest(v_beg, v_cend + 1, t.B), least(v_end, v_fact - 1, t.E))) x(Role, Kind, B, E)
       where x.Role = 1 or (x.Role = 2 and x.Kind is not null and x.B <= x.E) or (x.Role = 3 and v_after and x.B <= x.E)
       order by x.Role
    loop
      v_warn := ''; v_err := ''; v_note := ''; v_pk := 4; v_rowid := null; v_rsum := null;
      if q.Role = 1 then
        v_warn := v_cwarn;
        v_note := v_delnote;
        v_delnote := '';
      end if;
      if v_cbeg is null or extract(year from v_cbeg) < 1950 then
        v_err := 'Не указана дата начала действия договора';
      elsif v_noreg then
        v_warn := SetTextStr(v_warn, 'Договор в указанном периоде не имеет регистрации в УФРС');
      elsif t.Subj_ID is null then
        v_err := 'ОШИБКА!!! Не определен (отсутствует) субъект начисления!';
      elsif q.B > q.E then
        if not v_acting and not v_other then
          v_warn := SetTextStr(v_warn, 'Договор или субъект в указанном периоде не действует');
        end if;
        if v_realnach = 1 then
          delete from UNachPlat n
           where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = a.ID and n.Subj_ID = t.Subj_ID
             and n.SpUNPType_ID = v_kind and n.SpUNPState_ID = v_state and n.SpPeriod_ID = v_spperiod_id
             and n.God = v_god
             and coalesce(n.IsManual, 'N') <> 'Y' and coalesce(n.UPlatOper_ID, 0) <> coalesce(v_platoper_id, 0)
             and coalesce(n.UPlatOper_ID_Last, 0) <> coalesce(v_platoper_id, 0);
        end if;
      else
        select * into v_rent from public.LAutoNachAP_UNP_FI_NP_Two(a.ID, q.B, q.E, v_spperiod_id, v_god, v_annual, v_warn, v_err);
        v_warn := v_rent.v_warn;
        v_err := v_rent.v_err;
        v_rsum := v_rent.v_sum;
        v_rtext := v_rent.v_text;
        -- the year's last period makes the year's rows the annual sum when they miss it by kopecks
        if q.Role = 1 and coalesce(s.LastPeriodForFullSum, 'N') = 'Y' and v_annual
           and extract(year from v_cbeg) < v_god and v_cbeg <= make_date(v_god, 1, 1)
           and v_cend >= make_date(v_god, 12, 31) and t.B <= make_date(v_god, 1, 1) and t.E >= make_date(v_god, 12, 31)
           and not exists (select 1 from SpPeriod x where x.SpPeriodType_ID = v_ptype
                            and x.NumPeriod > (select y.NumPeriod from SpPeriod y where y.ID = v_spperiod_id)) then
          select min(x.ArLgotSum) into v_yearsum
            from AllArSumView x
           where x.Key_ID = a.ID and coalesce(x.BegDat, '1900-01-01')::date <= make_date(v_god, 12, 31)
             and coalesce(x.EndDat, '2079-01-01')::date >= make_date(v_god, 1, 1)
          having count(distinct x.ArLgotSum) = 1
             and min(coalesce(x.BegDat, '1900-01-01')::date) <= make_date(v_god, 1, 1)
             and max(coalesce(x.EndDat, '2079-01-01')::date) >= make_date(v_god, 12, 31);
          v_periods := (select count(*) from SpPeriod x where x.SpPeriodType_ID = v_ptype);
          select coalesce(sum(n.Summa), 0) into v_earlier
            from (select * from UNachPlat union all select * from t_unachplat_stage) n
           where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = a.ID and n.Subj_ID = t.Subj_ID and n.SpUNPType_ID = 11
             and n.SpUNPState_ID = v_state and n.God = v_god and n.SpPeriod_ID is distinct from v_spperiod_id;
          if v_yearsum is not null and v_yearsum <> v_earlier + v_rsum and abs(v_earlier + v_rsum - v_yearsum) < v_periods then
            v_rsum := v_yearsum - v_earlier;
            v_rtext := SumToStr(v_yearsum) || ' - ' || SumToStr(v_earlier);
          end if;
        end if;
        -- agreements delivered after the days their sums apply to
        if q.Role = 1 and q.Kind = 11 and v_rsum is not null then
          select * into v_late from core.RentLateAgreements(v_reestr, a.ID, t.Subj_ID, v_state, v_spperiod_id, v_god,
                                                            v_annual, greatest(v_cbeg, t.B), least(v_cend, t.E));
          if v_late.v_sum <> 0 then
            v_rsum := v_rsum + v_late.v_sum;
            v_rtext := v_rtext || v_late.v_text;
          end if;
        end if;
        v_kbk := a.SpKBK_ID;
        if q.Kind = 19 then
          v_rsum := v_rsum * 2;
          v_rtext := '2xФИ_(' || v_rtext || ')';
          v_kbk := v_penkbk;
        elsif q.Role = 2 and q.Kind = 8 then
          v_rtext := 'АП с ' || core.DatText(q.B) || ' по ' || core.DatText(q.E) || ' (' || v_rtext || ')';
        elsif q.Kind = 10 then
          v_rtext := 'ФИ_(' || v_rtext || ')';
        else
          v_rtext := 'АП(' || v_rtext || ')';
        end if;
        -- the first accrual some days after the registration where the scheme says so
        v_rowdat := v_nachdat;
        if btrim(coalesce(s.FirstNachNumDaysFromUstRegDat, '')) ~ '^[0-9]+$' and a.UstRegDat is not null
           and btrim(s.FirstNachNumDaysFromUstRegDat)::integer < 200
           and least(v_cbeg, coalesce(v_ibeg, v_cbeg)) between v_pbeg and v_pend then
          v_rowdat := a.UstRegDat::date + btrim(s.FirstNachNumDaysFromUstRegDat)::integer;
        end if;
        -- a contract won at an auction (a live deposit row) pays its first rent some days after its signing:
        -- working days of the calendar, or calendar days where the department says so
        if q.Kind = 11 and a.DogDat is not null and least(v_cbeg, coalesce(v_ibeg, v_cbeg)) between v_pbeg and v_pend
           and exists (select 1 from UNachPlat d where d.Arenda_ID = a.ID and d.SpUNPType_ID = 9 and d.SpUNPState_ID = 2) then
          v_rowdat := coalesce(case when GetConst('AuctionDayToPayNotUseWorkDay', 'N') = 'Y'
                                    then a.DogDat::date + v_auctiondays
                                    else GetWorkDateFromDat(a.DogDat::date, v_auctiondays, 1) end, v_rowdat);
        end if;
        if v_err = '' then
          select x.v_protkind, x.v_note, x.v_row_id, x.v_warn into v_pk, v_rtext, v_rowid, v_warn
            from DoNach(v_reestr, a.ID, t.Subj_ID, q.Kind, v_state, v_spperiod_id, v_god, v_rowdat, v_rsum, v_kbk,
                        v_rtext, v_regim, v_platoper_id, v_user_id, v_realnach, coalesce(v_forarsubjid, 0) = 0, v_warn,
                        case when v_pret then 2 end, v_instage, v_unachplatlog_session_id) x;
          v_note := SetTextStr(v_note, v_rtext);
          if v_pk in (1, 2) then
            v_alldogovorssum := v_alldogovorssum + 1;
            v_allsum := v_allsum + v_rsum;
          end if;
          -- a credit granted on the contract is offset against the live rent by its period's percent, up to
          -- the credit's sum
          if q.Role = 1 and q.Kind = 11 and v_reestr = 200 and v_state = 2 and v_pk in (1, 2) and v_rsum > 0 then
            select c.Summa, c.Docs_ID, p.PercentVal into v_cr
              from ArCreditSum c join ArCreditPeriod p on p.ArCreditSum_ID = c.ID
             where c.Key_ID = a.ID and coalesce(p.BegDat, '1900-01-01')::date <= q.E
               and coalesce(p.EndDat, '2079-01-01')::date >= q.B
             order by p.ID limit 1;
            if found then
              v_off := round(v_rsum * coalesce(v_cr.PercentVal, 0) / 100, 2);
              v_done := coalesce((select -sum(n.Summa)
                                    from (select * from UNachPlat union all select * from t_unachplat_stage) n
                                   where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = a.ID and n.SpUNPType_ID = 7
                                     and n.SpUNPState_ID = 2 and n.Docs_ID is not distinct from v_cr.Docs_ID
                                     and n.Dat::date < v_nachdat), 0);
              if v_cr.Summa is not null and v_done + v_off > v_cr.Summa then
                v_off := greatest(v_cr.Summa - v_done, 0);
                v_offnote := 'Зачтено в счет арендной платы ' || SumToStr(v_off) || 'р.';
              else
                v_offnote := 'Зачтено в счет арендной платы ' || SumToStr(v_off) || 'р. ('
                             || NumToStr(v_cr.PercentVal) || '% от ' || SumToStr(v_rsum) || ')';
              end if;
              if v_off > 0 then
                select x.v_note, x.v_warn into v_offnote, v_warn
                  from DoNach(v_reestr, a.ID, t.Subj_ID, 7, v_state, v_spperiod_id, v_god, v_nachdat, -v_off, a.SpKBK_ID,
                              v_offnote, v_regim, v_platoper_id, v_user_id, v_realnach, coalesce(v_forarsubjid, 0) = 0,
                              v_warn, null, v_instage, v_unachplatlog_session_id, v_cr.Docs_ID) x;
                v_note := SetTextStr(v_note, v_offnote);
                v_allsum := v_allsum - v_off;
              end if;
            end if;
          end if;
        end if;
      end if;
      v_note := coalesce(v_note, '');
      v_alldogovors := v_alldogovors + 1;
      if v_err <> '' then
        v_allerr := v_allerr + 1;
        v_status := 2;
        v_note := SetTextStr('ОШИБКИ!!! ' || E'\r\n' || v_err, v_note);
      elsif v_warn <> '' then
        v_allwarn := v_allwarn + 1;
        v_status := 1;
        v_note := SetTextStr(v_note, 'ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn);
      else
        v_allok := v_allok + 1;
        v_status := 0;
      end if;
      if v_realnach = 1 then
        perform core.AddArProtocol(v_platoper_id, a.ID, t.Subj_ID, 150, v_rowid, null,
                                   case when v_pk in (1, 2) then v_rsum end, v_pk, v_status, v_note);
      end if;
      v_resstr := SetTextStr(v_resstr, v_note);
    end loop;
  end loop;
end
$$;

-- The default rent accrual: years from God to EndGod, each year's periods from the start period to the
-- end period, every scheme of the register's contracts valid then and every contract of that scheme.
create function public.LAutoNachAP_ThP(v_reestr integer, v_spunpthreme_id integer, v_regim integer,
  v_forardogid integer, v_forarsubjid integer, v_spperiod_id integer, v_endperiod_id integer, v_god integer,
  v_dat timestamp, v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer,
  inout v_alldogovors integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
  inout v_allsum numeric, inout v_alldogovorssum numeric, inout v_resstr text, v_endgod integer default 0,
  v_spbase_id integer default 0, v_forspardogtype_id integer default 0, v_unachplatlog_session_id integer default null)
  language plpgsql
as $$
declare
  v_start record;
  v_stop record;
  v_endgod1 integer := greatest(coalesce(nullif(v_endgod, 0), v_god), v_god);
  v_y integer;
  v_lo integer;
  v_hi integer;
  v_ybeg date;
  v_yend date;
  th record;
  p record;
  c record;
  v_base integer := coalesce(v_spbase_id, 0);
  v_state integer := coalesce(nullif(v_spunpstate_id, 0), 2);
  v_text text;
  v_oper integer := v_platoper_id;
  v_individual boolean := coalesce(v_forardogid, 0) <> 0;
  v_parts text[] := '{}';
  v_heads text[] := '{}';
  v_part text;
begin
  v_alldogovors := coalesce(v_alldogovors, 0); v_allok := coalesce(v_allok, 0); v_allwarn := coalesce(v_allwarn, 0);
  v_allerr := coalesce(v_allerr, 0); v_allsum := coalesce(v_allsum, 0); v_alldogovorssum := coalesce(v_alldogovorssum, 0);
  v_text := '';
  if coalesce(v_oper, 0) < 0 then
    v_oper := -gen.GetGenValue('UPlatOper');
  end if;
  if v_base = 0 and GetConst('Use_UppJournal_SpBase_id', 'N') = 'Y' then
    v_base := coalesce((select u.SpBase_ID from AdmUsers u where u.ID = v_user_id), 0);
  end if;
  select * into v_start from SpPeriod x where x.ID = v_spperiod_id;
  select * into v_stop from SpPeriod x where x.ID = coalesce(nullif(v_endperiod_id, 0), v_spperiod_id);
  if v_start.ID is null then
    raise exception 'Не указан период расчета!';
  end if;
  perform core.RentStageOpen();
  truncate t_unachplat_stage;
  for v_y in v_god .. v_endgod1 loop
    v_lo := case when v_y = v_god then v_start.NumPeriod else 0 end;
    v_hi := case when v_y = v_endgod1 then v_stop.NumPeriod else 255 end;
    select min(core.PeriodBegDat(x.ID, v_y)), max(core.PeriodEndDat(x.ID, v_y)) into v_ybeg, v_yend
      from SpPeriod x where x.SpPeriodType_ID = v_start.SpPeriodType_ID and x.NumPeriod between v_lo and v_hi;
    v_ybeg := coalesce(v_ybeg, make_date(v_y, 1, 1));
    v_yend := coalesce(v_yend, make_date(v_y, 12, 31));
    for th in
      select distinct u.SpUNPThreme_ID as ID, s.SpPeriodType_ID
        from UNPThreme u
        join AllArendaTableView a on a.ID = u.Key_ID
        join SpUNPThreme s on s.ID = u.SpUNPThreme_ID
       where coalesce(u.BegDat, '1900-01-01')::date <= v_yend and coalesce(u.EndDat, '2079-01-01')::date >= v_ybeg
         and (coalesce(v_reestr, 0) = 0 or a.SpUNPReestr_ID = v_reestr)
         and (not v_individual or a.ID = v_forardogid)
         and (coalesce(v_spunpthreme_id, 0) = 0 or u.SpUNPThreme_ID = v_spunpthreme_id)
         and (v_base = 0 or a.SpBase_ID = v_base)
       order by 1
    loop
      for p in
        select x.ID, x.Name
          from SpPeriod x
         where x.SpPeriodType_ID = th.SpPeriodType_ID
           and x.BegMes >= extract(month from v_ybeg) and x.EndMes <= extract(month from v_yend)
         order by x.NumPeriod
      loop
        for c in
          select a.ID, coalesce(u.BegDat, '1900-01-01')::date as B, coalesce(u.EndDat, '2079-01-01')::date as E
            from UNPThreme u
            join AllArendaTableView a on a.ID = u.Key_ID
           where u.SpUNPThreme_ID = th.ID
             and coalesce(u.BegDat, '1900-01-01')::date <= core.PeriodEndDat(p.ID, v_y)
             and coalesce(u.EndDat, '2079-01-01')::date >= core.PeriodBegDat(p.ID, v_y)
             and (coalesce(v_reestr, 0) = 0 or a.SpUNPReestr_ID = v_reestr)
             and (not v_individual or a.ID = v_forardogid)
             and (v_base = 0 or a.SpBase_ID = v_base)
             and (coalesce(v_forspardogtype_id, 0) = 0 or a.SpArDogType_ID = v_forspardogtype_id)
           order by a.ID
        loop
          select x.v_alldogovors, x.v_allok, x.v_allwarn, x.v_allerr, x.v_allsum, x.v_alldogovorssum, x.v_resstr
            into v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alldogovorssum, v_part
            from LAutoNachAP_UNP_FI_NP_One(v_reestr, th.ID, v_regim, c.ID, v_forarsubjid, p.ID, v_y, v_state, v_oper,
                                           v_user_id, v_realnach, c.B, c.E, v_alldogovors, v_allok, v_allwarn,
                                           v_allerr, v_allsum, v_alldogovorssum, '', true, v_unachplatlog_session_id) x;
          if v_part <> '' then
            v_parts := v_parts || v_part;
            v_heads := v_heads || (p.Name || case when v_god <> v_endgod1 then ' ' || v_y || 'г.' else '' end || ':');
          end if;
        end loop;
      end loop;
    end loop;
  end loop;
  perform core.RentStageFlush();
  -- a contract's own run tells its periods, each under its name when there are several; a mass run's
  -- protocol is in its lines
  if v_individual and cardinality(v_parts) = 1 then
    v_text := v_parts[1];
  elsif v_individual then
    for v_y in 1 .. cardinality(v_parts) loop
      v_text := SetTextStr(v_text, v_heads[v_y] || E'\r\n' || v_parts[v_y]);
    end loop;
  end if;
  v_resstr := v_text;
end
$$;
