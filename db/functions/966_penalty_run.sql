-- The system's own penalty accrual: for every unit (tenant, or contract and tenant) the rent debts and
-- payments since its last balance are walked in date order; each stretch of a debt carries the daily
-- rate of the register's coefficient, and the penalty not yet accrued is written on the date.

-- The first penalty day of an accrual of a period: the period's penalty day when it has one, else the
-- accrual date; a day later when the scheme says so.
create function public.UGetFirstDayPenja(v_spperiod_id integer, v_god integer, v_dat date, v_nextday boolean)
  returns date
  language sql stable
as $$
  select coalesce(
           (select make_date(x.y, x.m, least(p.NachPenjaDay, extract(day from make_date(x.y, x.m, 1)
                                                                          + interval '1 month - 1 day')::integer))
              from SpPeriod p
             cross join lateral (select v_god + coalesce(p.NachPenjaAddYear, 0) as y,
                                        coalesce(nullif(p.NachPenjaMes, 0), extract(month from v_dat)::integer) as m) x
             where p.ID = v_spperiod_id and coalesce(p.NachPenjaDay, 0) > 0 and v_god is not null),
           v_dat)
         + case when v_nextday then 1 else 0 end
$$;

-- The penalty of a debt over days from ABeg to AEnd at the coefficient's rate (its values over the
-- stretch, or the one valid at its end when fixed): debt * round(rate / denominator, digits) / 100 *
-- days per part of the stretch, with one explanation line each.
create function public.CalcPenja(v_debt numeric, v_beg date, v_end date, v_spkoef_id integer, v_down integer,
  v_fixed boolean, v_digits integer, out v_penja numeric, out v_text text)
  language plpgsql stable
as $$
declare
  r record;
  v_daily numeric;
  v_days integer;
  v_part numeric;
  v_line text;
  v_oldfirst boolean := GetConst('Penja_Hrono_UnachPlat_Prim', 'N') = 'Y';
  v_den integer;
begin
  v_penja := 0; v_text := '';
  if v_debt <= 0 or v_end < v_beg then
    return;
  end if;
  for r in
    select greatest(coalesce(k.BegDat, '1900-01-01')::date, v_beg) as B,
           least(coalesce(k.EndDat, '2079-01-01')::date, v_end) as E, k.Val
      from SpKoefK k
     where k.Sp_ID = v_spkoef_id and not v_fixed
       and coalesce(k.BegDat, '1900-01-01')::date <= v_end and coalesce(k.EndDat, '2079-01-01')::date >= v_beg
    union all
    select v_beg, v_end, core.KoefRefVal(v_spkoef_id, v_end::timestamp) where v_fixed
     order by 1
  loop
    continue when r.Val is null;
    v_den := case when coalesce(v_down, 0) = 0 then make_date(extract(year from r.E)::integer + 1, 1, 1)
                                                    - make_date(extract(year from r.E)::integer, 1, 1)
                  else v_down end;
    v_daily := round(r.Val / v_den, v_digits);
    v_days := r.E - r.B + 1;
    v_part := v_debt * v_daily / 100 * v_days;
    v_penja := v_penja + v_part;
    v_line := 'C ' || to_char(r.B, 'DD.MM.YYYY') || 'г. по ' || to_char(r.E, 'DD.MM.YYYY') || 'г.-' || v_days || 'дн.'
              || E'\r\n' || core.RunSumText(v_debt) || ' руб.*' || rtrim(rtrim(v_daily::text, '0'), '.') || '%*' || v_days
              || ' дн.=' || core.RunSumText(v_part) || ' руб.';
    v_text := case when v_oldfirst then SetTextStr(v_text, v_line) else SetTextStr(v_line, v_text) end;
  end loop;
end
$$;

create function public.LAutoNachPenjaHrono(v_reestr integer, v_regim integer, v_forsubjid integer,
  v_forarendaid integer, v_rdat timestamp, v_platoper_id integer, v_user_id integer, v_realnach integer,
  inout v_allwork integer, inout v_allok integer, inout v_allwarn integer, inout v_allerr integer,
  inout v_allsubjsum integer, inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr text,
  v_manualstartdat timestamp default null, v_spunpstate_id integer default 2, inout v_allsumpenja numeric default 0,
  v_spbase_id integer default 0, v_forspardogtype_id integer default 0)
  language plpgsql
as $$
declare
  v_dat date := v_rdat::date;
  v_state integer := case when coalesce(v_spunpstate_id, 0) <= 0 then 2 else v_spunpstate_id end;
  v_reg record;
  v_koef integer;
  v_down integer;
  v_fixed boolean;
  v_digits integer := coalesce(nullif(GetConst('Round_St_Pen', '10'), '')::integer, 10);
  v_bycontract boolean;
  u record;
  v_start date;
  r record;
  v_debts record;
  v_note text;
  v_warn text;
  v_err text;
  v_total numeric;
  v_text text;
  v_cp record;
  v_cur numeric;
  v_curstart date;
  v_payrest numeric;
  v_paydat date;
  v_i integer;
  v_p integer;
  v_nd integer;
  v_np integer;
  v_nextfirst date;
  v_paid numeric;
  v_guard integer;
  v_already numeric;
  v_new numeric;
  v_expl text;
  v_old record;
  v_changed boolean;
  v_row integer;
  v_deleted integer;
  v_found integer;
begin
  v_allwork := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0; v_allsubjsum := 0; v_allsum := 0; v_rdatsum := 0;
  v_resstr := '';
  select * into v_reg from SpUNPReestr x where x.ID = v_reestr;
  v_koef := coalesce(v_reg.SpKoef_ID, (select k.ID from SpKoef k where k.WorkName = 'RefinancingRate' order by k.ID limit 1));
  v_down := coalesce(v_reg.Down, 300);
  v_fixed := coalesce(v_reg.FixStavkaOnRDat, 'N') = 'Y';
  v_bycontract := coalesce(v_reg.UNP_Ar, 'N') = 'Y' or coalesce(v_forarendaid, 0) <> 0;
  create temp table if not exists t_penja_d (N integer, Sm numeric, First date, Kind integer) on commit drop;
  create temp table if not exists t_penja_p (N integer, Sm numeric, Dat date) on commit drop;
  for u in
    select distinct n.Subj_ID,
           case when v_bycontract or coalesce(s.UNP_Ar, 'N') = 'Y' then n.Arenda_ID end as Arenda_ID
      from UNachPlat n
      left join UrFiz s on s.ID = n.Subj_ID
      left join AllArendaTableView a on a.ID = n.Arenda_ID
     where n.SpUNPReestr_ID = v_reestr and n.SpUNPState_ID in (2, v_state) and n.Dat::date <= v_dat
       and n.Subj_ID is not null
       and coalesce(a.NoPenja, 'N') <> 'Y' and coalesce(a.IsClosed, 'N') <> 'Y'
       and (coalesce(v_forsubjid, 0) = 0 or n.Subj_ID = v_forsubjid)
       and (coalesce(v_forarendaid, 0) = 0 or n.Arenda_ID = v_forarendaid)
       and (coalesce(v_forspardogtype_id, 0) = 0 or a.SpArDogType_ID = v_forspardogtype_id)
     order by 1, 2
  loop
    v_note := ''; v_warn := ''; v_err := ''; v_total := 0; v_text := ''; v_changed := false; v_row := null;
    -- from the unit's latest balance, else its first rent row
    select max(n.Dat)::date into v_start
      from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
     where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
       and t.SpMainNPType_ID = 20 and coalesce(t.IsMarat, 'N') <> 'Y' and t.ForNach_ID = 11
       and n.SpUNPState_ID = v_state and n.Dat::date <= v_dat;
    if v_start is null then
      select min(n.Dat)::date into v_start
        from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
       where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
         and (u.Arenda_ID is null or n.Arenda_ID = u.Arenda_ID)
         and ((t.SpMainNPType_ID in (1, 5) and t.ForNach_ID = 11) or (t.SpMainNPType_ID = 2 and t.ForNach_ID in (10, 11)))
         and n.SpUNPState_ID in (2, v_state) and n.Dat::date <= v_dat;
    end if;
    if v_manualstartdat is not null then
      v_start := v_manualstartdat::date;
      v_note := 'РУЧНОЙ период расчета с ' || to_char(v_start, 'DD.MM.YYYY') || ' по ' || to_char(v_dat, 'DD.MM.YYYY');
    else
      v_note := 'Период расчета - с ' || to_char(v_start, 'DD.MM.YYYY') || ' по ' || to_char(v_dat, 'DD.MM.YYYY');
    end if;

    -- debts by their first penalty day, payments by their day
    truncate t_penja_d;
    truncate t_penja_p;
    insert into t_penja_d
    select row_number() over (order by x.First, x.Kind desc, x.ID), x.Sm, x.First, x.Kind
      from (select n.ID, n.SpUNPType_ID as Kind,
                   case when t.SpMainNPType_ID = 20 then -n.Summa when t.SpMainNPType_ID = 2 then -n.Summa
                        else n.Summa end as Sm,
                   case when t.SpMainNPType_ID = 20 then n.Dat::date
                        else greatest(UGetFirstDayPenja(n.SpPeriod_ID, n.God, n.Dat::date,
                                                        coalesce(th.NachPenjaFromNextNachApDay, 'N') = 'Y'),
                                      coalesce(a.NachBegDat, a.BegDat, '1900-01-01')::date
                                      + coalesce(v_reg.FirstSrokDays, 0)) end as First
              from UNachPlat n
              join SpUNPType t on t.ID = n.SpUNPType_ID
              left join AllArendaTableView a on a.ID = n.Arenda_ID
              left join SpUNPThreme th on th.ID = a.SpUNPThreme_ID
             where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
               and (u.Arenda_ID is null or n.Arenda_ID = u.Arenda_ID)
               and t.ForNach_ID = 11 and coalesce(t.IsMarat, 'N') <> 'Y' and n.SpUNPState_ID in (2, v_state)
               and n.Dat::date between v_start and v_dat
               and ((t.SpMainNPType_ID in (1, 5) and n.Summa > 0) or (t.SpMainNPType_ID = 2 and n.Summa < 0)
                    or (t.SpMainNPType_ID = 20 and n.Summa < 0 and n.Dat::date = v_start))) x;
    insert into t_penja_p
    select row_number() over (order by x.Dat, x.ID), x.Sm, x.Dat
      from (select n.ID,
                   case when t.SpMainNPType_ID in (1, 5) then -n.Summa else n.Summa end as Sm,
                   n.Dat::date + case when t.SpMainNPType_ID = 2 and coalesce(th.IncPlatDatForNachPenja, 'N') = 'Y'
                                      then 1 else 0 end as Dat
              from UNachPlat n
              join SpUNPType t on t.ID = n.SpUNPType_ID
              left join AllArendaTableView a on a.ID = n.Arenda_ID
              left join SpUNPThreme th on th.ID = a.SpUNPThreme_ID
             where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
               and (u.Arenda_ID is null or n.Arenda_ID = u.Arenda_ID)
               and t.ForNach_ID = 11 and coalesce(t.IsMarat, 'N') <> 'Y' and n.SpUNPState_ID in (2, v_state)
               and n.Dat::date between v_start and v_dat
               and ((t.SpMainNPType_ID = 2 and n.Summa > 0) or (t.SpMainNPType_ID in (1, 5) and n.Summa < 0)
                    or (t.SpMainNPType_ID = 20 and n.Summa >= 0 and n.Dat::date = v_start))) x;
    select count(*) into v_nd from t_penja_d;
    select count(*) into v_np from t_penja_p;

    -- the walk
    v_cur := 0; v_curstart := null; v_i := 1; v_p := 1; v_guard := 0;
    v_payrest := coalesce((select p.Sm from t_penja_p p where p.N = 1), 0);
    if v_nd > 0 then
      select d.Sm, d.First into v_cur, v_curstart from t_penja_d d where d.N = 1;
      v_i := 2;
    end if;
    while v_nd > 0 and v_guard < 100000 loop
      v_guard := v_guard + 1;
      v_paydat := coalesce((select p.Dat from t_penja_p p where p.N = v_p), v_dat + 1);
      v_nextfirst := (select d.First from t_penja_d d where d.N = v_i);
      if v_nextfirst is not null and v_nextfirst < v_paydat and v_nextfirst > v_curstart then
        -- until the next accrual nothing is paid; then it joins the debt
        select * into v_cp from CalcPenja(v_cur, v_curstart, v_nextfirst - 1, v_koef, v_down, v_fixed, v_digits);
        v_total := round(v_total, 2) + v_cp.v_penja;
        v_text := case when v_cp.v_text = '' then v_text else SetTextStr(v_cp.v_text, v_text) end;
        v_cur := v_cur + (select d.Sm from t_penja_d d where d.N = v_i);
        v_curstart := v_nextfirst;
        v_i := v_i + 1;
        continue;
      end if;
      if v_nextfirst is not null and v_nextfirst <= v_curstart then
        v_cur := v_cur + (select d.Sm from t_penja_d d where d.N = v_i);
        v_i := v_i + 1;
        continue;
      end if;
      select * into v_cp from CalcPenja(v_cur, v_curstart, least(v_paydat - 1, v_dat), v_koef, v_down, v_fixed, v_digits);
      v_total := round(v_total, 2) + v_cp.v_penja;
      v_text := case when v_cp.v_text = '' then v_text else SetTextStr(v_cp.v_text, v_text) end;
      exit when v_p > v_np;
      v_paid := least(v_payrest, greatest(v_cur, 0));
      v_payrest := v_payrest - v_paid;
      v_cur := v_cur - v_paid;
      v_curstart := greatest(v_curstart, v_paydat);
      if v_payrest <= 0 then
        v_p := v_p + 1;
        v_payrest := coalesce((select p.Sm from t_penja_p p where p.N = v_p), 0);
      end if;
      if v_cur <= 0 then
        exit when v_i > v_nd;
        -- what is left of the payment goes on to the next debt
        select d.Sm, d.First into v_cur, v_curstart from t_penja_d d where d.N = v_i;
        v_i := v_i + 1;
      end if;
    end loop;
    v_total := round(v_total, 2);

    -- the penalty already accrued since the start, and the row of the date
    if v_realnach = 1 and v_regim in (1, 3) then
      select count(*) filter (where coalesce(n.IsManual, 'N') <> 'Y'), count(*) into v_deleted, v_found
        from UNachPlat n
       where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
         and n.SpUNPType_ID = 12 and n.Dat::date between v_start and v_dat and n.SpUNPState_ID in (2, v_state);
      if exists (select 1 from UNachPlat n where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID
                   and n.Arenda_ID is not distinct from u.Arenda_ID and n.SpUNPType_ID = 12 and n.Dat::date = v_dat
                   and n.IsManual = 'Y') then
        v_warn := SetTextStr(v_warn, 'Предыдущие начисления в количестве ' || v_deleted || ' штук не удалены, так как '
                                     || 'начисления на дату расчета защищены от изменения приоритетом ручного ввода');
      elsif v_found > 0 then
        delete from UNachPlat n
         where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
           and n.SpUNPType_ID = 12 and n.Dat::date between v_start and v_dat and n.SpUNPState_ID in (2, v_state)
           and coalesce(n.IsManual, 'N') <> 'Y';
        v_note := SetTextStr(v_note, 'удалены старые начисления (' || v_deleted || ' из ' || v_found || ')');
        v_changed := v_deleted > 0;
      end if;
    end if;
    select coalesce(sum(n.Summa), 0) into v_already
      from UNachPlat n
     where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
       and n.SpUNPType_ID = 12 and n.Dat::date >= v_start and n.Dat::date < v_dat and n.SpUNPState_ID in (2, v_state);
    v_new := v_total - v_already;
    v_expl := left(core.RunSumText(v_new) || '=' || core.RunSumText(v_total) || '-' || core.RunSumText(v_already)
                   || ' Период расчета - с ' || to_char(v_start, 'DD.MM.YYYY') || ' по ' || to_char(v_dat, 'DD.MM.YYYY')
                   || E'\r\n' || v_text, 7900);
    select n.ID, n.Summa, n.IsManual into v_old
      from UNachPlat n
     where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
       and n.SpUNPType_ID = 12 and n.Dat::date = v_dat
     order by n.IsManual = 'Y' desc, n.ID desc limit 1;
    if v_old.ID is null then
      if v_new <> 0 or GetConst('DoNachPenja0', 'N') = 'Y' then
        if v_realnach = 1 then
          v_row := gen.GetGenValue('UNachPlat');
          insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPlatOper_ID_Last,
                                 SpUNPType_ID, Dat, Summa, Prim, User_ID, ChangeDat, LastAccess)
          values (v_row, v_reestr, u.Arenda_ID, u.Subj_ID, v_state, v_platoper_id, v_platoper_id, 12, v_dat, v_new, v_expl,
                  v_user_id, localtimestamp, localtimestamp);
        end if;
        if v_new < 0 then
          v_warn := SetTextStr(v_warn, 'Начислена отрициательная сумма ' || core.RunSumText(v_new) || ' руб. ( дата '
                                       || to_char(v_dat, 'DD.MM.YYYY') || ')');
        end if;
        v_note := SetTextStr(v_note, 'начислено ' || core.RunSumText(v_new) || ' руб.');
        v_changed := true;
      end if;
    elsif v_old.IsManual = 'Y' then
      if v_old.Summa <> v_new then
        v_err := SetTextStr(v_err, 'В результате приоритета ручного ввода оставлено старое значение '
                                   || core.RunSumText(v_old.Summa) || ' руб., которое не совпадает с рассчитанным '
                                   || core.RunSumText(v_new));
      end if;
    else
      if v_realnach = 1 then
        if v_new = 0 then
          delete from UNachPlat n where n.ID = v_old.ID;
        else
          update UNachPlat n
             set Summa = v_new, SpUNPState_ID = v_state, Prim = v_expl, User_ID = v_user_id, ChangeDat = localtimestamp,
                 UPlatOper_ID_Last = v_platoper_id, LastAccess = localtimestamp
           where n.ID = v_old.ID;
          v_row := v_old.ID;
        end if;
        delete from UNachPlat n
         where n.SpUNPReestr_ID = v_reestr and n.Subj_ID = u.Subj_ID and n.Arenda_ID is not distinct from u.Arenda_ID
           and n.SpUNPType_ID = 12 and n.Dat::date = v_dat and n.ID <> v_old.ID and coalesce(n.IsManual, 'N') <> 'Y';
      end if;
      v_note := SetTextStr(v_note, 'Удалено старое начисление ' || core.RunSumText(v_old.Summa) || ' руб. и начислено новое '
                                   || core.RunSumText(v_new) || ' руб.');
      v_changed := v_changed or v_old.Summa <> v_new;
    end if;

    v_allwork := v_allwork + 1;
    if v_changed then
      v_allsubjsum := v_allsubjsum + 1;
      v_allsum := v_allsum + v_new;
    end if;
    v_rdatsum := v_rdatsum + v_total;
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
      perform core.AddArProtocol(v_platoper_id, u.Arenda_ID, u.Subj_ID, 150, v_row, null, v_new,
                                 case when v_changed then 41 else 40 end,
                                 case when v_err <> '' then 2 when v_warn <> '' then 1 else 0 end, v_note);
    end if;
    v_resstr := v_note;
  end loop;
  v_allsumpenja := v_allsum;
end
$$;
