-- The payment schedules of an instalment buy-out: equal principal parts with interest on the rest by
-- day count, or an annuity. Rows 240 are the payments, 241 their principal and 242 their interest.

create function core.YearDays(v_dat date) returns integer
  language sql immutable
as $$
  select make_date(extract(year from v_dat)::integer + 1, 1, 1) - make_date(extract(year from v_dat)::integer, 1, 1)
$$;

-- The contract's date a constant names (DogDat, UstRegDat, BegDat or DeliveryDat).
create function core.CreditDogDat(c AllArendaTableView, v_field text, v_default text) returns date
  language sql stable
as $$
  select (case lower(coalesce(nullif(btrim(v_field), ''), v_default))
            when 'dogdat' then c.DogDat when 'ustregdat' then c.UstRegDat when 'begdat' then c.BegDat
            when 'deliverydat' then c.DeliveryDat
            else case lower(v_default) when 'dogdat' then c.DogDat else c.DeliveryDat end
          end)::date
$$;

create function core.CreditHasCheck(v_id integer, v_workname text) returns boolean
  language sql stable
as $$
  select exists (select 1 from Checks k join SpCheckName n on n.ID = k.SpCheckName_ID
                  where k.Key_ID = v_id and n.WorkName = v_workname)
$$;

-- The refinancing rate on a date; null when none is valid.
create function core.CreditRefRate(v_dat date, out v_koef integer, out v_rate numeric)
  language sql stable
as $$
  select x.K, (select k.Val from SpKoefK k
                where k.Sp_ID = x.K and coalesce(k.BegDat, '1900-01-01')::date <= coalesce(v_dat, '1900-01-01')
                  and coalesce(k.EndDat, '2079-01-01')::date >= coalesce(v_dat, '1900-01-01')
                order by k.ID limit 1)
    from (select coalesce((select k.ID from SpKoef k where k.WorkName = 'RefinancingRate' order by k.ID limit 1), 50) as K) x
$$;

-- The instalment's rate on the rate date: the refinancing rate (for equal parts the contract's own
-- rate where it has one), a third of it, rounded as the administrator set.
create function core.CreditRate(v_id integer, v_ratedat date, v_vg boolean, out v_koef integer, out v_ref numeric,
  out v_rate numeric)
  language plpgsql stable
as $$
declare
  v_own numeric;
  v_round text := GetConst('Credit_RoundLenthProcent', '');
begin
  select r.v_koef, r.v_rate into v_koef, v_ref from core.CreditRefRate(v_ratedat) r;
  if v_vg then
    select k.Val into v_own
      from (select Key_ID, SpKoef_ID, Val, ID from Koef union all select Key_ID, SpKoef_ID, Val, ID from LKoef) k
      join SpKoef s on s.ID = k.SpKoef_ID
     where k.Key_ID = v_id and s.WorkName = 'Credit_RateProcent'
     order by k.ID limit 1;
    v_ref := coalesce(v_own, v_ref);
  end if;
  if v_ref is null then
    return;
  end if;
  v_rate := v_ref / 3;
  v_rate := case when v_round in ('2', '3', '4') or (v_vg and v_round = '7') then round(v_rate, v_round::integer)
                 when v_round = '5' then trunc(v_rate, 5)
                 when v_vg and v_round = 'None' then v_rate
                 else round(v_rate, 6) end;
end
$$;

-- What both schedules need of a contract, with the checks' texts (empty when all passed). The rate
-- is the third of the refinancing rate, rounded as the administrator set.
create function core.CreditPrepare(v_forardogid integer, v_vg boolean, out v_id integer, out v_price numeric,
  out v_buyer integer, out v_start date, out v_ratedat date, out v_ref numeric, out v_rate numeric, out v_err text)
  language plpgsql stable
as $$
declare
  c AllArendaTableView;
  v_pub date;
  v_koef integer;
begin
  v_err := '';
  v_id := coalesce((select nullif(x.Main_ID, 0) from AllArendaTableView x where x.ID = v_forardogid limit 1), v_forardogid);
  select * into c from AllArendaTableView x where x.ID = v_id limit 1;
  select s.ArLgotSum into v_price
    from AllArSumView s
   where s.Key_ID = v_id and s.Arenda_ID = v_id
   order by case when v_vg then s.BegDat end desc nulls last, case when v_vg then s.ID end desc,
            case when not v_vg then s.BegDat end nulls first, case when not v_vg then s.ID end
   limit 1;
  select s.Subj_ID into v_buyer from ArSubj s where s.Key_ID = v_id and s.SpSubjType_ID = 1 order by s.ID limit 1;
  v_start := core.CreditDogDat(c, GetConst('Credit_CreditStartDat', 'DeliveryDat'), 'DeliveryDat');
  v_ratedat := core.CreditDogDat(c, GetConst('Credit_RefStavDat', 'DogDat'), 'DogDat');
  select d.DDoc::date into v_pub
    from Docs d join SpDocNapr n on n.ID = d.SpDocNapr_ID
   where d.Key_ID = v_id and n.WorkName = 'Publication' and coalesce(d.IsDel, 'N') <> 'Y'
   order by d.ID limit 1;
  v_ratedat := coalesce(v_pub, v_ratedat);
  if v_price is null then
    v_err := SetTextStr(v_err, 'В таблице планируемых плат НЕ УКАЗАНА сумма выкупа');
  end if;
  if v_buyer is null then
    v_err := SetTextStr(v_err, 'НЕ УКАЗАН покупатель по договору');
  end if;
  if coalesce(c.R_MonthCount, 0) <= 0 then
    v_err := SetTextStr(v_err, 'НЕ УКАЗАН срок рассрочки');
  end if;
  if v_start is null then
    v_err := SetTextStr(v_err, 'НЕ УКАЗАНА дата начала рассрочки');
  end if;
  if v_ratedat is null then
    v_err := SetTextStr(v_err, 'НЕ УКАЗАНА дата ставки рефинансирования');
  end if;
  if c.SpKBK_ID is null then
    v_err := SetTextStr(v_err, 'НЕ УКАЗАН КБК договора');
  end if;
  if v_vg and v_err <> '' then
    return;
  end if;
  select r.v_koef, r.v_ref, r.v_rate into v_koef, v_ref, v_rate from core.CreditRate(v_id, v_ratedat, v_vg) r;
  if v_ref is null then
    v_err := SetTextStr(v_err, 'НЕ НАЙДЕНО значение ставки рефинансирования (код=' || v_koef || ') на дату '
                               || core.DatText(coalesce(v_ratedat, '1900-01-01')));
  end if;
end
$$;

-- The periods of a period type with the contract's accrual days and months, in order (t_credit_per);
-- gives their number. The equal-principal schedule marks a February day above the 28th: in a leap
-- year it is the 29th.
create function core.CreditFillPeriods(v_periodtype integer, c AllArendaTableView, v_vg boolean) returns integer
  language plpgsql
as $$
declare
  v_n integer;
begin
  create temp table if not exists t_credit_per (K integer, ID integer, Num integer, BegMes integer, EndMes integer,
    M integer, D integer, AddY integer, Marked boolean) on commit drop;
  truncate t_credit_per;
  insert into t_credit_per
  select row_number() over (order by p.NumPeriod, p.ID), p.ID, p.NumPeriod, coalesce(p.BegMes, 1),
         coalesce(p.EndMes, 12), x.M,
         case when v_vg and x.M = 2 and x.RawD > 28 then 28
              else least(x.RawD, extract(day from make_date(2023, x.M, 1) + interval '1 month - 1 day')::integer) end,
         coalesce(p.NachApAddYear, 0), v_vg and x.M = 2 and x.RawD > 28
    from SpPeriod p
   cross join lateral (
     select case when m0 > 12 then m0 - 12 else m0 end as M, d0 as RawD
       from (select case when p.NumPeriod = 1 and coalesce(c.R_FPMonth, 0) > 0 then c.R_FPMonth::integer
                         when p.NumPeriod <> 1 and coalesce(c.R_NPMonth, 0) > 0 then coalesce(p.BegMes, 1) + c.R_NPMonth - 1
                         else coalesce(nullif(p.NachApMes, 0), 1) end as m0,
                    greatest(case when p.NumPeriod = 1 and coalesce(c.R_FPDay, 0) > 0 then c.R_FPDay::integer
                                  when p.NumPeriod <> 1 and coalesce(c.R_NPDay, 0) > 0 then c.R_NPDay::integer
                                  else coalesce(nullif(p.NachApDay, 0), 1) end, 1) as d0) y) x
   where p.SpPeriodType_ID = v_periodtype;
  get diagnostics v_n = row_count;
  return v_n;
end
$$;

-- The accrual date of a period of t_credit_per in a year.
create function core.CreditNachDat(v_k integer, v_y integer) returns date
  language plpgsql stable
as $$
begin
  return (select make_date(v_y + t.AddY, t.M,
                           case when t.Marked and make_date(v_y + t.AddY, 3, 1) - make_date(v_y + t.AddY, 2, 1) = 29
                                then 29 else t.D end)
            from t_credit_per t where t.K = v_k);
end
$$;

-- The schedule's first period from the start date: the first whose accrual date is after the start and
-- which does not end before it, this year or else the next; then shifted a period forward ('Y') or,
-- where the schedule allows it, back ('P').
create function core.CreditFirstPeriod(v_start date, v_shift text, v_canback boolean, out v_k integer, out v_y integer)
  language plpgsql stable
as $$
declare
  v_count integer := (select count(*) from t_credit_per);
begin
  v_y := extract(year from v_start);
  select t.K into v_k from t_credit_per t
   where core.CreditNachDat(t.K, v_y) > v_start
     and (make_date(v_y, t.EndMes, 1) + interval '1 month - 1 day')::date >= v_start
   order by t.K limit 1;
  if v_k is null then
    v_y := v_y + 1;
    select t.K into v_k from t_credit_per t where core.CreditNachDat(t.K, v_y) > v_start order by t.K limit 1;
  end if;
  if v_k is null then
    return;
  end if;
  if v_shift = 'Y' then
    v_k := v_k + 1;
    if v_k > v_count then
      v_k := 1; v_y := v_y + 1;
    end if;
  elsif v_shift = 'P' and v_canback then
    v_k := v_k - 1;
    if v_k < 1 then
      v_k := v_count; v_y := v_y - 1;
    end if;
  end if;
end
$$;

-- Which states the schedule's rows take (null: the rows are not written).
create function core.CreditStates(v_state integer, v_annuity boolean, out v_sparts integer, out v_s240 integer)
  language sql stable
as $$
  select case when x.R = '2' then 4 when x.R = '3' and v_annuity then null else v_state end,
         case when x.R = '1' then null when x.R in ('2', '3', '4') then v_state else 4 end
    from (select coalesce(GetConst('Credit_RegimNach', ''), '') as R) x
$$;

-- The interest of one stretch of days on the outstanding principal, with its arithmetic as text. Mode 3
-- reads the principal, the rate and the periods a year from the contract.
create function public.aAutoNachCP_CalcProcent(v_arenda_id integer, v_regimvgd integer, v_begdatnach date,
  v_teknachdat date, inout v_ostdolgsum numeric, inout v_stavkaval numeric, inout v_countperinyear integer,
  inout v_procentdays integer, inout v_procentsum numeric, inout v_procentsumprim text, v_regim integer default 0,
  v_stopprocentdat date default null, v_session159_id uuid default null)
  language plpgsql
as $$
declare
  v_end date := v_teknachdat;
  v_p numeric;
  v_r numeric;
  v_d integer;
  v_y1 integer;
  v_y2 integer;
  v_jan date;
  v_d1 integer;
  v_d2 integer;
  v_head text;
  v_pr text;
  v_s numeric;
  v_prep record;
  v_pbeg date;
  v_cut record;
begin
  if v_regim = 3 then
    select * into v_prep from core.CreditPrepare(v_arenda_id, true) x;
    v_stavkaval := coalesce(v_prep.v_rate, 1);
    v_countperinyear := coalesce((select count(*) from SpPeriod p
                                   where p.SpPeriodType_ID = (select t.SpPeriodType_ID from UNPThreme u
                                                                join SpUNPThreme t on t.ID = u.SpUNPThreme_ID
                                                               where u.Key_ID = v_prep.v_id
                                                               order by u.BegDat nulls first, u.ID limit 1)), 0)::integer;
    v_ostdolgsum := coalesce((select s.ArLgotSum from AllArSumView s where s.Key_ID = v_prep.v_id
                               order by s.BegDat nulls first, s.ID limit 1), 0)
                    - coalesce((select sum(n.Summa) from UNachPlat n
                                 where n.Arenda_ID = v_prep.v_id and n.SpUNPType_ID in (251, 248) and n.SpUNPState_ID = 2
                                   and n.Dat::date <= v_begdatnach), 0);
    v_stopprocentdat := coalesce(v_stopprocentdat,
                                 (select max(d.Dat)::date from Dates d join SpDateName n on n.ID = d.SpDateName_ID
                                   where d.Key_ID = v_prep.v_id and n.WorkName = 'Credit_StopProcentDat'));
  end if;
  v_procentsum := 0; v_procentsumprim := ''; v_procentdays := 0;
  if v_stopprocentdat is not null and v_stopprocentdat < v_end then
    v_end := v_stopprocentdat;
  end if;
  if v_begdatnach is null or v_end is null or v_begdatnach > v_end then
    return;
  end if;
  v_p := greatest(coalesce(v_ostdolgsum, 0), 0);
  v_r := coalesce(v_stavkaval, 0);
  v_d := v_end - v_begdatnach;
  v_procentdays := v_d;
  v_y1 := core.YearDays(v_begdatnach);
  v_y2 := core.YearDays(v_end);
  v_pr := SumToStr(v_p) || '*' || NumToStr(v_r) || '%';
  v_head := 'С ' || core.DatText(v_begdatnach) || ' по ' || core.DatText(v_end - 1) || E'\r\n';
  v_jan := make_date(extract(year from v_end)::integer, 1, 1);
  if v_regimvgd = 0 then
    v_s := round(v_p * v_r / 100 * v_d / 365, 2);
    v_procentsumprim := 'C ' || core.DatText(v_begdatnach) || ' по ' || core.DatText(v_end - 1) || E'\r\n' || v_pr || '*'
                        || v_d || 'дн./365дн. = ' || SumToStr(v_s) || 'р.';
  elsif v_regimvgd = 100 then
    v_r := round(v_r / v_y2, 6);
    v_s := round(v_p * v_r / 100 * v_d, 2);
    v_procentsumprim := v_head || SumToStr(v_p) || '*' || NumToStr(v_r) || '%*' || v_d || 'дн.';
  elsif v_regimvgd = 2 then
    v_s := round(v_p * v_r / 100 * v_d / v_y1, 2);
    v_procentsumprim := v_head || v_pr || '*' || v_d || 'дн./' || v_y1 || 'дн. = ' || SumToStr(v_s) || 'р.';
  elsif v_regimvgd = 3 and v_jan > v_begdatnach and (v_y1 = 366 or v_y2 = 366) then
    v_d1 := v_jan - v_begdatnach - 1;
    v_d2 := v_end - v_jan + 1;
    v_s := round(v_p * v_r / 100 * v_d1 / v_y1 + v_p * v_r / 100 * v_d2 / v_y2, 2);
    v_procentsumprim := v_head || v_pr || '*[' || v_d1 || 'дн./' || v_y1 || 'дн. + ' || v_d2 || 'дн./' || v_y2
                        || 'дн.] = ' || SumToStr(v_s) || 'р.';
  elsif v_regimvgd = 4 then
    v_s := round(v_p * v_r / 100 / greatest(coalesce(v_countperinyear, 1), 1), 2);
    v_procentsumprim := v_head || v_pr || ' / ' || coalesce(v_countperinyear, 1) || ' = ' || SumToStr(v_s) || 'р.';
  elsif v_regimvgd = 22 and v_session159_id is not null and to_regclass('pg_temp.v_unachplat_temp') is not null then
    -- the principal paid or written off inside the stretch, as a redistribution batch has replayed it so
    -- far, ends a piece of the stretch and lowers the principal the rest bears
    v_s := 0;
    v_procentsumprim := v_head;
    v_pbeg := v_begdatnach;
    for v_cut in select least(greatest(m.Dat::date, v_begdatnach), v_end) as D, sum(m.Summa) as Paid
                   from V_UNachPlat_Temp m
                  where m.Session_ID = v_session159_id and m.Flag = 0 and m.Arenda_ID = v_arenda_id
                    and m.SpUNPType_ID in (251, 248) and m.Dat::date between v_begdatnach and v_teknachdat
                  group by 1
                 union all
                 select v_end, 0
                  order by 1 loop
      if v_cut.D > v_pbeg then
        v_d1 := v_cut.D - v_pbeg;
        v_y1 := core.YearDays(v_cut.D);
        v_s := v_s + round(v_p * v_r / 100 * v_d1 / v_y1, 2);
        v_procentsumprim := v_procentsumprim || case when v_pbeg > v_begdatnach then ' + ' else '' end
                            || SumToStr(v_p) || '*' || NumToStr(v_r) || '%*' || v_d1 || 'дн./' || v_y1 || 'дн.';
      end if;
      v_p := greatest(v_p - v_cut.Paid, 0);
      v_pbeg := greatest(v_pbeg, v_cut.D);
    end loop;
    v_procentsumprim := v_procentsumprim || ' = ' || SumToStr(v_s) || 'р.';
    v_ostdolgsum := v_p;
  else
    -- 1, 21 and 3 within one year; 22 without a batch to read counts as 1
    v_s := round(v_p * v_r / 100 * v_d / v_y2, 2);
    if v_regimvgd = 21 then
      v_head := 'С ' || core.DatText(v_begdatnach + 1) || ' по ' || core.DatText(v_end) || E'\r\n';
    end if;
    v_procentsumprim := v_head || v_pr || '*' || v_d || 'дн./' || v_y2 || 'дн. = ' || SumToStr(v_s) || 'р.';
  end if;
  v_procentsum := v_s;
end
$$;

-- The rows a schedule computed (t_credit_rows) replace the contract's earlier schedule rows of the
-- register not entered by hand; with AManualWins a row entered by hand keeps its place.
create function core.CreditWriteRows(v_reestr integer, v_id integer, v_buyer integer, v_state integer,
  v_oper integer, v_user_id integer, v_manualwins boolean) returns void
  language plpgsql
as $$
begin
  delete from UNachPlatDocsLink l using UNachPlat n
   where l.UNachPlat_ID = n.ID and n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id
     and n.SpUNPType_ID in (240, 241, 242, 11) and n.SpUNPState_ID in (v_state, 4) and coalesce(n.IsManual, 'N') <> 'Y';
  delete from UNachPlat n
   where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id and n.SpUNPType_ID in (240, 241, 242, 11)
     and n.SpUNPState_ID in (v_state, 4) and coalesce(n.IsManual, 'N') <> 'Y';
  insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPlatOper_ID_Last,
                         SpUNPType_ID, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, LastAccess,
                         Prim, SummaDolg, SummaProcent)
  select gen.GetGenValue('UNachPlat'), v_reestr, v_id, v_buyer, r.State, v_oper, v_oper, r.Kind, r.Dat, r.Period, r.God,
         r.Summa, r.KBK, 'N', v_user_id, localtimestamp, localtimestamp, r.Prim, r.Dolg, r.Proc
    from t_credit_rows r
   where not (v_manualwins and exists (
           select 1 from UNachPlat m
            where m.SpUNPReestr_ID = v_reestr and m.Arenda_ID = v_id and m.SpUNPType_ID = r.Kind
              and m.SpUNPState_ID = r.State and m.IsManual = 'Y' and m.God = r.God
              and (m.SpPeriod_ID = r.Period or (r.Period is null and m.SpPeriod_ID is null and m.Dat::date = r.Dat))))
   order by r.N;
end
$$;

create function core.CreditAddRow(v_kind integer, v_state integer, v_dat date, v_period integer, v_god integer,
  v_summa numeric, v_kbk integer, v_prim text, v_dolg numeric, v_proc numeric) returns void
  language plpgsql
as $$
begin
  if v_state is not null then
    insert into t_credit_rows
    select coalesce((select max(N) from t_credit_rows), 0) + 1, v_kind, v_state, v_dat, v_period, v_god, v_summa, v_kbk,
           v_prim, v_dolg, v_proc;
  end if;
end
$$;

create function core.CreditNewRows() returns void
  language plpgsql
as $$
begin
  create temp table if not exists t_credit_rows (N integer, Kind integer, State integer, Dat date, Period integer,
    God integer, Summa numeric, KBK integer, Prim text, Dolg numeric, Proc numeric) on commit drop;
  truncate t_credit_rows;
end
$$;

-- The interest of the schedule recomputed by the dates money came: stretch by stretch between the dates
-- of interest rows and payments, on the principal still owed; a payment of interest or an interest row
-- takes what has accrued since the last one.
create function core.CreditRecalcByPayments(v_reestr integer, v_id integer, v_vgd integer, v_rate numeric, v_ppy integer,
  v_stop date) returns void
  language plpgsql
as $$
declare
  v_start date;
  v_debt numeric;
  d record;
  ip record;
  v_acc numeric := 0;
  v_text text := '';
  v_line text;
begin
  select coalesce(least(min(n.Dat) filter (where n.SpUNPType_ID = 241), min(n.Dat) filter (where n.SpUNPType_ID = 251)),
                  min(n.Dat) filter (where n.SpUNPType_ID in (240, 241)))::date,
         coalesce(sum(n.Summa) filter (where n.SpUNPType_ID = 241), 0)
    into v_start, v_debt
    from UNachPlat n
   where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id and n.SpUNPState_ID = 2;
  for d in
    select n.Dat::date as Dat, coalesce(sum(n.Summa) filter (where n.SpUNPType_ID = 251), 0) as Paid,
           bool_or(n.SpUNPType_ID in (242, 252)) as Takes
      from UNachPlat n
     where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id and n.SpUNPState_ID = 2
       and n.SpUNPType_ID in (242, 251, 252) and n.Dat::date >= v_start
     group by n.Dat::date order by 1
  loop
    -- both ends count where the day count is by days
    select * into ip from aAutoNachCP_CalcProcent(v_id, v_vgd, v_start,
                                                  d.Dat + case when v_vgd in (0, 1, 2) then 1 else 0 end, v_debt, v_rate,
                                                  v_ppy, 0, 0, '', 0, v_stop) x;
    v_line := case when v_vgd in (3, 4) then 'Проценты за период с ' else 'Период с ' end || core.DatText(v_start) || ' по '
              || core.DatText(d.Dat);
    if ip.v_procentsumprim <> '' then
      v_line := v_line || E'\r\n' || substr(ip.v_procentsumprim, strpos(ip.v_procentsumprim, E'\r\n') + 2);
    end if;
    v_acc := v_acc + ip.v_procentsum;
    v_text := SetTextStr(v_text, v_line);
    update UNachPlat n set SummaProcent = v_acc, ProcentPrim = v_text
     where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id and n.SpUNPState_ID = 2 and n.SpUNPType_ID = 252
       and n.Dat::date = d.Dat;
    update UNachPlat n set SummaProcent = coalesce(n.SummaProcent, n.Summa), SummaDolg = null, Summa = v_acc,
                           ProcentPrim = v_text
     where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id and n.SpUNPState_ID = 2 and n.SpUNPType_ID = 242
       and n.Dat::date = d.Dat;
    update UNachPlat n set SummaProcent = null, ProcentPrim = null
     where n.SpUNPReestr_ID = v_reestr and n.Arenda_ID = v_id and n.SpUNPState_ID = 2 and n.SpUNPType_ID = 251
       and n.Dat::date = d.Dat;
    if d.Takes then
      v_acc := 0; v_text := '';
    end if;
    v_debt := greatest(v_debt - d.Paid, 0);
    v_start := d.Dat + 1;
  end loop;
end
$$;

-- Equal principal parts: each period repays its part and the interest on what is still owed, counted
-- by days; supplementary agreements' sums are repaid early in their period.
create function public.aAutoNachCP_VG(v_reestr integer, v_spunpthreme_id integer, v_forardogid integer,
  v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_resstr text,
  inout v_unachplat_id integer default 0, inout v_unachplat_poolcount integer default 0,
  inout v_uarprotocol_id integer default 0, inout v_uarprotocol_poolcount integer default 0)
  language plpgsql
as $$
declare
  v_state integer := coalesce(nullif(v_spunpstate_id, 0), 2);
  pr record;
  c AllArendaTableView;
  st record;
  v_threme integer;
  v_ppy integer;
  v_n integer;
  v_first numeric;
  v_p0 numeric;
  v_part numeric;
  v_partcur numeric;
  v_rem numeric;
  v_wholeroubles boolean := GetConst('Credit_RoundLenthDolg', 'N') = 'Y';
  v_roundmath boolean;
  v_regimprocent boolean := GetConst('Credit_RegimProcent', 'N') = 'Y';
  v_firstin numeric;
  v_start date;
  v_fpdat date;
  v_stop date;
  v_kbk integer;
  v_kbk242 integer;
  v_vgd integer;
  v_k integer;
  v_y integer;
  v_cnt integer := 0;
  v_halt boolean := false;
  v_nach date;
  v_prevnach date := '1900-01-01';
  v_send date;
  v_prevsend date;
  v_pbeg date;
  v_out numeric;
  v_rest numeric;
  v_this numeric;
  v_early numeric;
  v_principal numeric;
  v_pay numeric;
  v_ptext text;
  v_paytext text;
  ip record;
  v_tpay numeric := 0;
  v_tproc numeric := 0;
  v_tdolg numeric := 0;
  v_tearly numeric := 0;
  v_warn text := '';
  v_res text := '';
  v_newth integer;
  v_num integer;
begin
  v_resstr := coalesce(v_resstr, '');
  select * into pr from core.CreditPrepare(v_forardogid, true) x;
  if pr.v_err <> '' then
    v_resstr := SetTextStr(v_resstr, pr.v_err);
    return;
  end if;
  select * into c from AllArendaTableView x where x.ID = pr.v_id limit 1;
  select * into st from core.CreditStates(v_state, false) x;
  v_threme := coalesce(nullif(v_spunpthreme_id, 0), c.SpUNPThreme_ID);
  if (select count(*) from UNPThreme u where u.Key_ID = pr.v_id) > 1 then
    v_threme := coalesce((select u.SpUNPThreme_ID from UNPThreme u
                           where u.Key_ID = pr.v_id and coalesce(u.BegDat, '1900-01-01')::date <= pr.v_ratedat
                             and coalesce(u.EndDat, '2079-01-01')::date >= pr.v_ratedat
                           order by u.BegDat desc nulls last, u.ID desc limit 1), v_threme);
  end if;
  v_ppy := core.CreditFillPeriods((select t.SpPeriodType_ID from SpUNPThreme t where t.ID = v_threme), c, true);
  if v_ppy = 0 then
    v_resstr := SetTextStr(v_resstr, 'НЕ УКАЗАНЫ периоды схемы начисления договора');
    return;
  end if;
  v_n := greatest(c.R_MonthCount / greatest(12 / v_ppy, 1), 1);
  v_first := coalesce(c.R_FirstSumma, 0);
  v_p0 := pr.v_price - v_first;
  v_roundmath := core.CreditHasCheck(pr.v_id, 'RoundMath');
  v_part := case when not v_wholeroubles then round(v_p0 / v_n, 2)
                 when v_roundmath then round(v_p0 / v_n) else trunc(v_p0 / v_n) end;
  v_rem := v_p0 - v_part * v_n;
  v_start := pr.v_start + coalesce(nullif(GetConst('Credit_AddDaysToStart', '0'), '')::integer, 0);
  if GetConst('Credit_Use_R_ManualStartDat', 'N') = 'Y' and c.R_ManualStartDat is not null then
    v_start := c.R_ManualStartDat::date;
  end if;
  -- interest on the first payment too: it is owed until it is paid and leaves the last part
  v_firstin := case when v_regimprocent or core.CreditHasCheck(pr.v_id, 'Credit_NachProc_On_R_FirstSumma')
                    then v_first else 0 end;
  v_out := v_p0 + v_firstin;
  v_fpdat := coalesce(c.R_FirstPayDat::date,
                      v_start + coalesce(nullif(GetConst('Credit_AddDaysForFirstPlat', '0'), '')::integer, 0));
  v_stop := (select max(d.Dat)::date from Dates d join SpDateName n on n.ID = d.SpDateName_ID
              where d.Key_ID = pr.v_id and n.WorkName = 'Credit_StopProcentDat');
  v_vgd := coalesce(nullif(GetConst('Credit_RegimVGD', '0'), '')::integer, 0);
  v_kbk := c.SpKBK_ID;
  v_kbk242 := v_kbk;
  if (select t.Use_SpKBK_ID_ForPenja from SpUNPType t where t.ID = 242) = 'Y' then
    v_kbk242 := coalesce((select case when k.SpKBK_ID_ForPenja ~ '^\s*[0-9]+\s*$' then btrim(k.SpKBK_ID_ForPenja)::integer end
                            from SpKBK k where k.ID = v_kbk), v_kbk);
  end if;
  perform core.CreditNewRows();
  if v_first <> 0 then
    perform core.CreditAddRow(241, st.v_sparts, v_fpdat, null, extract(year from v_fpdat)::integer, v_first, v_kbk,
                              'Первый взнос', v_first, 0);
    perform core.CreditAddRow(240, st.v_s240, v_fpdat, null, extract(year from v_fpdat)::integer, v_first, v_kbk,
                              'Первый взнос', v_first, 0);
  end if;
  select x.v_k, x.v_y into v_k, v_y from core.CreditFirstPeriod(v_start, c.R_IsShiftSchedule, true) x;
  v_pbeg := case when GetConst('Credit_PrcntFromFistPay', 'N') = 'Y' then v_fpdat else v_start end;
  v_partcur := v_part;
  while v_k is not null and v_cnt < v_n and not v_halt loop
    v_cnt := v_cnt + 1;
    if v_cnt > 1 then
      v_k := v_k + 1;
      if v_k > (select count(*) from t_credit_per) then
        v_k := 1; v_y := v_y + 1;
      end if;
      -- a scheme beginning with this period's first month brings its own periods
      select u.SpUNPThreme_ID into v_newth from UNPThreme u join t_credit_per t on t.K = v_k
       where u.Key_ID = pr.v_id and u.BegDat::date = make_date(v_y, t.BegMes, 1) and u.SpUNPThreme_ID <> v_threme
       order by u.ID limit 1;
      if v_newth is not null then
        v_num := (select t.Num from t_credit_per t where t.K = v_k);
        v_threme := v_newth;
        perform core.CreditFillPeriods((select t.SpPeriodType_ID from SpUNPThreme t where t.ID = v_threme), c, true);
        v_k := coalesce((select t.K from t_credit_per t where t.Num = v_num), 1);
      end if;
      v_pbeg := v_prevsend + case when v_regimprocent then 1 else 0 end;
    end if;
    v_nach := core.CreditNachDat(v_k, v_y);
    v_send := case when v_regimprocent then date_trunc('month', v_nach)::date - 1 else v_nach end;
    v_rest := v_out - v_firstin;
    select * into ip from aAutoNachCP_CalcProcent(pr.v_id, v_vgd, v_pbeg, v_send, v_out, pr.v_rate, v_ppy, 0, 0, '', 0,
                                                  v_stop) x;
    if v_send <= v_pbeg then
      ip.v_procentsum := 0; ip.v_procentsumprim := '';
    end if;
    v_this := case when v_cnt = v_n then v_rest
                   when v_cnt = 1 and GetConst('Credit_RegimAddDolgSum', '') = 'Y' then v_partcur + v_rem
                   else v_partcur end;
    select sum(s.ArSum) into v_early
      from AllArSumView s join AllArendaTableView d on d.ID = s.Arenda_ID
     where s.Key_ID = pr.v_id and s.Arenda_ID <> pr.v_id
       and greatest(coalesce(s.BegDat, '1900-01-01')::date, coalesce(d.BegDat, '1900-01-01')::date) > v_prevnach
       and greatest(coalesce(s.BegDat, '1900-01-01')::date, coalesce(d.BegDat, '1900-01-01')::date) <= v_nach;
    if coalesce(v_early, 0) <> 0 then
      if v_early > v_rest then
        v_warn := SetTextStr(v_warn, 'ВНИМАНИЕ! Сумма к досрочному погашению превышает остаток по основному долгу');
        v_halt := true;
      end if;
      -- in the last period nothing is left to spread the rest over: it is repaid with the early sum
      v_principal := case when v_cnt = v_n then greatest(v_early, v_rest) else v_early end;
      v_ptext := 'Сумма досрочного погашения основного долга ' || SumToStr(v_early) || 'р.' || E'\r\n'
                 || 'Сумма погашения основного долга ' || SumToStr(v_principal) || E'\r\n'
                 || 'Сумма основного долга ' || SumToStr(v_rest);
      v_out := v_out - v_principal;
      if v_cnt < v_n then
        v_partcur := case when not v_wholeroubles then round((v_out - v_firstin) / (v_n - v_cnt), 2)
                          when v_roundmath then round((v_out - v_firstin) / (v_n - v_cnt))
                          else trunc((v_out - v_firstin) / (v_n - v_cnt)) end;
      end if;
      v_paytext := SetTextStr('Сумма досрочного погашения основного долга ' || SumToStr(v_early) || 'р.',
                              ip.v_procentsumprim);
      v_tearly := v_tearly + v_early;
    else
      v_principal := v_this;
      v_ptext := 'Сумма погашения основного долга ' || SumToStr(v_principal) || E'\r\n' || 'Сумма основного долга '
                 || SumToStr(v_rest);
      v_out := v_out - v_principal;
      v_paytext := SetTextStr('Сумма погашения основного долга ' || SumToStr(v_principal) || 'р.',
                              ip.v_procentsumprim);
    end if;
    v_pay := v_principal + ip.v_procentsum;
    perform core.CreditAddRow(241, st.v_sparts, v_nach, (select t.ID from t_credit_per t where t.K = v_k), v_y,
                              v_principal, v_kbk, v_ptext, v_principal, 0);
    if ip.v_procentsum <> 0 then
      perform core.CreditAddRow(242, st.v_sparts, v_nach, (select t.ID from t_credit_per t where t.K = v_k), v_y,
                                ip.v_procentsum, v_kbk242, ip.v_procentsumprim, 0, ip.v_procentsum);
    end if;
    perform core.CreditAddRow(240, st.v_s240, v_nach, (select t.ID from t_credit_per t where t.K = v_k), v_y, v_pay,
                              v_kbk, v_paytext, v_principal, ip.v_procentsum);
    v_tpay := v_tpay + v_pay;
    v_tproc := v_tproc + ip.v_procentsum;
    v_tdolg := v_tdolg + v_principal;
    v_prevnach := v_nach;
    v_prevsend := v_send;
  end loop;
  v_res := SetTextStr(v_res, v_warn);
  v_res := SetTextStr(v_res, 'Ставка рефинансирования: ' || NumToStr(pr.v_ref));
  v_res := SetTextStr(v_res, 'Обработано периодов: ' || v_cnt);
  v_res := SetTextStr(v_res, 'Общая сумма начислений: ' || SumToStr(v_tpay + v_first));
  v_res := SetTextStr(v_res, 'Сумма процентов: ' || SumToStr(v_tproc));
  v_res := SetTextStr(v_res, 'Сумма выкупа: ' || SumToStr(v_tdolg + v_first));
  if v_tearly <> 0 then
    v_res := SetTextStr(v_res, 'в том числе досрочное погашение суммы: ' || SumToStr(v_tearly));
  end if;
  v_resstr := SetTextStr(v_resstr, v_res);
  if v_realnach = 1 then
    perform core.CreditWriteRows(v_reestr, pr.v_id, pr.v_buyer, v_state, v_platoper_id, v_user_id, false);
  end if;
  if v_realnach = 1 and GetConst('Credit_RegimRODON', 'N') = 'Y' and GetConst('Credit_RegimNach', '') = '1' then
    perform core.CreditRecalcByPayments(v_reestr, pr.v_id, v_vgd, pr.v_rate, v_ppy, v_stop);
  end if;
  if GetConst('Credit_UseRegimAstra', 'N') = 'Y' then
    v_resstr := SetTextStr(v_resstr, (select x.v_errstr from aAutoNachCP_AstraNachProcent(v_reestr, pr.v_id, pr.v_buyer,
                                       v_kbk, v_state, v_platoper_id, v_user_id, '') x));
  end if;
end
$$;

-- The annuity factor of a periodic rate over n periods; without interest the principal is split evenly.
create function core.CreditAnnuityK(v_i numeric, v_n integer) returns numeric
  language sql immutable
as $$
  select case when v_n <= 0 then 1
              when v_i = 0 then 1.0 / v_n
              else v_i * power(1 + v_i, v_n) / (power(1 + v_i, v_n) - 1) end
$$;

-- An annuity: equal payments of interest on the rest and principal; supplementary agreements' sums
-- are repaid early and the payment recomputed for the periods left.
create function public.aAutoNachCP_An(v_reestr integer, v_spunpthreme_id integer, v_forardogid integer,
  v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_resstr text,
  inout v_unachplat_id integer default 0, inout v_unachplat_poolcount integer default 0,
  inout v_uarprotocol_id integer default 0, inout v_uarprotocol_poolcount integer default 0)
  language plpgsql
as $$
declare
  v_state integer := coalesce(nullif(v_spunpstate_id, 0), 2);
  pr record;
  c AllArendaTableView;
  st record;
  v_threme integer;
  v_ppy integer;
  v_n integer;
  v_exp integer;
  v_i numeric;
  v_first numeric;
  v_p0 numeric;
  v_pay numeric;
  v_out numeric;
  v_fpdat date;
  v_kbk integer;
  v_k integer;
  v_y integer;
  v_cnt integer := 0;
  v_nach date;
  v_prevnach date := '1900-01-01';
  v_proc numeric;
  v_part numeric;
  v_cum numeric := 0;
  v_diff numeric;
  v_early numeric;
  v_agr record;
  v_agrtext text;
  v_thispay numeric;
  v_ptext text;
  v_itext text;
  v_paytext text;
  v_total numeric := 0;
  v_lines text := '';
  v_period integer;
  v_res text := '';
begin
  v_resstr := coalesce(v_resstr, '');
  select * into pr from core.CreditPrepare(v_forardogid, false) x;
  if pr.v_err <> '' then
    v_resstr := SetTextStr(v_resstr, SetTextStr('ОШИБКА!!!', pr.v_err));
    return;
  end if;
  select * into c from AllArendaTableView x where x.ID = pr.v_id limit 1;
  select * into st from core.CreditStates(v_state, true) x;
  v_threme := coalesce(nullif(v_spunpthreme_id, 0), c.SpUNPThreme_ID);
  v_ppy := core.CreditFillPeriods((select t.SpPeriodType_ID from SpUNPThreme t where t.ID = v_threme), c, false);
  if v_ppy = 0 then
    v_resstr := SetTextStr(v_resstr, SetTextStr('ОШИБКА!!!', 'НЕ УКАЗАНЫ периоды схемы начисления договора'));
    return;
  end if;
  v_n := greatest(c.R_MonthCount / greatest(12 / v_ppy, 1), 1);
  v_exp := case v_ppy when 12 then c.R_MonthCount when 4 then c.R_MonthCount / 3 else 12 end;
  v_i := pr.v_rate / v_ppy / 100;
  v_first := coalesce(c.R_FirstSumma, 0);
  v_p0 := pr.v_price - v_first;
  v_pay := round(core.CreditAnnuityK(v_i, v_exp) * v_p0, 2);
  v_out := v_p0;
  v_fpdat := coalesce(c.R_FirstPayDat::date,
                      pr.v_start + coalesce(nullif(GetConst('Credit_AddDaysForFirstPlat', '0'), '')::integer, 0));
  v_kbk := c.SpKBK_ID;
  perform core.CreditNewRows();
  if v_first <> 0 then
    v_ptext := 'Сумма первого взноса: ' || SumToStr(v_first) || 'р.' || E'\r\n'
               || 'Оставшаяся сумма выкупа составляет: ' || SumToStr(v_p0) || 'р.';
    perform core.CreditAddRow(240, st.v_s240, v_fpdat, null, extract(year from v_fpdat)::integer, v_first, v_kbk, v_ptext,
                              v_first, 0);
    perform core.CreditAddRow(241, st.v_sparts, v_fpdat, null, extract(year from v_fpdat)::integer, v_first, v_kbk,
                              v_ptext, v_first, 0);
    v_total := v_first;
  end if;
  select x.v_k, x.v_y into v_k, v_y from core.CreditFirstPeriod(pr.v_start, c.R_IsShiftSchedule, false) x;
  while v_k is not null and v_cnt < v_n and v_out > 0 loop
    v_cnt := v_cnt + 1;
    v_nach := core.CreditNachDat(v_k, v_y);
    v_period := (select t.ID from t_credit_per t where t.K = v_k);
    v_proc := round(v_out * v_i, 2);
    select coalesce(sum(s.ArLgotSum), 0) as S, count(distinct d.ID) as N, max(d.DogNum) as Num, max(d.DogDat)::date as Dat
      into v_agr
      from AllArendaTableView d join AllArSumView s on s.Arenda_ID = d.ID
     where d.Main_ID = pr.v_id and d.ID <> pr.v_id and d.IsDopSogl = 1
       and s.ArDatSum::date > v_prevnach and s.ArDatSum::date <= v_nach;
    v_early := v_agr.S;
    v_thispay := case when v_early <> 0 then v_early + v_proc else v_pay end;
    v_part := v_thispay - v_proc;
    v_cum := v_cum + v_part;
    -- the parts add up to the principal: the last period, or one that would pass it, gives the
    -- difference to the interest and the payment stays
    if v_cnt = v_n or v_cum > v_p0 then
      v_diff := v_cum - v_p0;
      v_part := v_part - v_diff;
      v_proc := v_proc + v_diff;
      v_cum := v_p0;
    end if;
    v_itext := 'На сумму кредита: ' || SumToStr(v_out) || 'р. начислены проценты за период: '
               || SumToStr(v_proc) || 'р.';
    v_out := greatest(v_out - v_part, 0);
    v_ptext := 'Погашение долга на сумму: ' || SumToStr(v_part) || 'р.';
    if v_early <> 0 then
      v_agrtext := case when v_agr.N = 1 then ' доп.соглашения №' else ' доп.соглашений , №' end
                   || coalesce(v_agr.Num, '') || ' от ' || coalesce(core.DatText(v_agr.Dat), '');
      v_paytext := 'Досрочное погашение в размере ' || SumToStr(v_early) || 'р. и проценты '
                   || SumToStr(v_proc) || 'р.  согласно' || v_agrtext || E'\r\n'
                   || 'Оставшаяся сумма для погашения (без процентов) составляет: ' || SumToStr(v_out) || 'р.';
      v_lines := SetTextStr(v_lines, 'Досрочное погашение согласно' || v_agrtext || ' суммы: ' || SumToStr(v_early)
                                     || 'р.');
    else
      v_ptext := v_ptext || E'\r\n' || 'Оставшаяся сумма для погашения (без процентов) составляет: '
                 || SumToStr(v_out) || 'р.';
      v_paytext := 'В том числе проценты: ' || SumToStr(v_proc) || 'р.' || E'\r\n'
                   || 'Оставшаяся сумма для погашения (без процентов) составляет: ' || SumToStr(v_out) || 'р.';
    end if;
    perform core.CreditAddRow(240, st.v_s240, v_nach, v_period, v_y, v_thispay, v_kbk, v_paytext, v_part, v_proc);
    perform core.CreditAddRow(242, st.v_sparts, v_nach, v_period, v_y, v_proc, v_kbk, v_itext, 0, v_proc);
    perform core.CreditAddRow(241, st.v_sparts, v_nach, v_period, v_y, v_part, v_kbk, v_ptext, v_part, 0);
    v_total := v_total + v_thispay;
    if v_early <> 0 then
      v_pay := round(core.CreditAnnuityK(v_i, v_exp - v_cnt) * v_out, 2);
      v_lines := SetTextStr(v_lines, case when v_pay > 0
                                          then 'Аннуитетный платёж после досрочного погашения части суммы составил: '
                                               || SumToStr(v_pay) || 'р.'
                                          else 'Выкуп с рассрочкой осуществлен.' end);
    end if;
    v_prevnach := v_nach;
    v_k := v_k + 1;
    if v_k > v_ppy then
      v_k := 1; v_y := v_y + 1;
    end if;
  end loop;
  v_res := 'Значение ставки рефинансирования: ' || to_char(pr.v_ref, 'FM999999990.00') || '%';
  v_res := SetTextStr(v_res, 'Сумма выкупа по договору: ' || SumToStr(pr.v_price) || 'р.');
  v_res := SetTextStr(v_res, 'Сумма первого взноса: ' || SumToStr(v_first) || 'р.');
  v_res := SetTextStr(v_res, v_lines);
  v_res := v_res || E'\r\n\r\n' || 'Cумма выкупа с учётом процентов составила: ' || SumToStr(v_total) || 'р.';
  v_resstr := SetTextStr(v_resstr, v_res);
  if v_realnach = 1 then
    perform core.CreditWriteRows(v_reestr, pr.v_id, pr.v_buyer, v_state, v_platoper_id, v_user_id, true);
  end if;
  if GetConst('Credit_UseRegimAstra', 'N') = 'Y' then
    v_resstr := SetTextStr(v_resstr, (select x.v_errstr from aAutoNachCP_AstraNachProcent(v_reestr, pr.v_id, pr.v_buyer,
                                       v_kbk, v_state, v_platoper_id, v_user_id, '') x));
  end if;
end
$$;

-- The period of a period type whose months hold the date.
create function public.GetPeriodForDat(v_spperiodtype_id integer, v_dat date) returns integer
  language sql stable
as $$
  select p.ID from SpPeriod p
   where p.SpPeriodType_ID = v_spperiodtype_id and extract(month from v_dat) between p.BegMes and p.EndMes
   order by p.NumPeriod limit 1
$$;

-- Monthly interest after the schedule: from the last principal part, month by month until today, on
-- what the buyer still owes, until the principal is paid off. Written whether or not the schedule was.
create function public.aAutoNachCP_AstraNachProcent(v_reestr integer, v_arenda_id integer, v_subj_id integer,
  v_spkbk_id integer, v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, inout v_errstr text)
  language plpgsql
as $$
declare
  v_state integer := coalesce(nullif(v_spunpstate_id, 0), 2);
  v_base date;
  v_prev date;
  v_next date;
  v_k integer := 0;
  ip record;
  v_r record;
begin
  v_errstr := coalesce(v_errstr, '');
  select max(n.Dat)::date into v_base
    from UNachPlat n where n.Arenda_ID = v_arenda_id and n.SpUNPType_ID = 241 and n.SpUNPState_ID = 2;
  v_prev := v_base;
  while v_base is not null and v_k < 1200 loop
    v_k := v_k + 1;
    v_next := (v_base + make_interval(months => v_k))::date;
    exit when v_next >= current_date;
    exit when coalesce(UGetDolgOnDat(v_reestr, v_subj_id, v_arenda_id, v_prev, v_spkbk_id, 241), 0) <= 0;
    select * into ip from aAutoNachCP_CalcProcent(v_arenda_id, 1, v_prev, v_next, 0, 0, 0, 0, 0, '', 3) x;
    if ip.v_procentsum > 0 then
      select * into v_r
        from DoNach(v_reestr, v_arenda_id, v_subj_id, 242, v_state,
                    GetPeriodForDat(113, v_next),
                    extract(year from v_next)::integer, v_next, ip.v_procentsum, v_spkbk_id, ip.v_procentsumprim, 1,
                    v_platoper_id, v_user_id, 1, false, '') x;
      v_errstr := SetTextStr(v_errstr, v_r.v_warn);
    end if;
    v_prev := v_next;
  end loop;
end
$$;
