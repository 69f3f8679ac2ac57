-- The system's own planned payment calculation: every contract of the run gets the rent its formulas
-- give on the calculation date as the planned sum of the validity range, one row per document of the
-- contract that sets sums then; sums entered by hand stay.
-- The stretches of a range a contract's sum is computed for, each with its calculation date: a land
-- contract whose formula freezes its sum for X months (FreezeSumForXMonth, its value on the
-- contract's start) keeps the sum of the freeze's start until the freeze ends, the rest of the range
-- takes the sum of the day after or of the calculation date, whichever is later.
create function core.CalcAPParts(v_arenda_id integer, v_beg date, v_end date, v_on timestamp,
  out v_pbeg date[], out v_pend date[], out v_pon timestamp[])
  language plpgsql stable
as $$
declare
  a record;
  f record;
  v_x numeric;
  v_fend date;
begin
  v_pbeg := array[v_beg]; v_pend := array[v_end]; v_pon := array[v_on];
  select x.* into a from AllArendaTableView x where x.ID = v_arenda_id;
  if a.IsLand is distinct from 'Y' then
    return;
  end if;
  select coalesce(af.BegDat, a.BegDat)::date as FBeg, s.ID as Koef into f
    from ArObj_Formula af
    join Formula_Koef fk on fk.Key_ID = af.Formula_ID and coalesce(fk.IsDel, 'N') <> 'Y'
    join SpKoef s on s.ID = fk.SpKoef_ID and lower(s.WorkName) = 'freezesumforxmonth'
   where coalesce(af.IsDel, 'N') <> 'Y' and core.OnDat(v_on, af.BegDat, af.EndDat)
     and (af.Key_ID = a.Main_ID
          or exists (select 1 from ArObj ob where ob.ID = af.Key_ID and ob.Key_ID = a.ID and coalesce(ob.IsDel, 'N') <> 'Y'))
   order by af.BegDat desc nulls last, af.ID
   limit 1;
  if f.FBeg is null then
    return;
  end if;
  v_x := coalesce((select k.Val from LKoef k
                    where k.SpKoef_ID = f.Koef and (k.Key_ID = a.ID or k.Arenda_ID = a.ID) and coalesce(k.IsDel, 'N') <> 'Y'
                      and core.OnDat(a.BegDat, k.BegDat, k.EndDat)
                    order by k.BegDat desc nulls last, k.ID limit 1),
                  core.KoefRefVal(f.Koef, a.BegDat), 0);
  if v_x <= 0 then
    return;
  end if;
  v_fend := (f.FBeg + make_interval(months => trunc(v_x)::integer))::date - 1;
  if v_fend >= v_end then
    -- the whole range lies in the freeze
    v_pon := array[f.FBeg::timestamp];
  elsif v_fend >= v_beg then
    v_pbeg := array[v_beg, v_fend + 1];
    v_pend := array[v_fend, v_end];
    v_pon := array[f.FBeg::timestamp, greatest((v_fend + 1)::timestamp, v_on)];
  end if;
end
$$;

create function public.LAutoCalcAP(v_reestr integer, v_forardogid integer, v_forarsubjid integer, v_begdat timestamp,
  v_enddat timestamp, v_dat timestamp, v_platoper_id integer, v_user_id integer, inout v_alldogovors integer,
  inout v_allok integer, inout v_allwarn integer, inout v_allerr integer, inout v_allsum numeric,
  inout v_alllgotsum numeric, inout v_alldogovorssum numeric, inout v_resstr text, v_formula_id integer default 0)
  language plpgsql
as $$
declare
  v_beg date := v_begdat::date;
  v_end date := coalesce(v_enddat, '2079-01-01')::date;
  v_on timestamp := date_trunc('day', v_dat);
  a record;
  d record;
  o record;
  v_calc record;
  v_note text;
  v_warn text;
  v_err text;
  v_dnote text;
  v_kinds integer[];
  v_kept boolean;
  v_k integer;
  v_row integer;
  v_last integer;
  v_tab text;
  v_pk integer;
  v_full numeric;
  v_lgot numeric;
  v_parts record;
  v_p integer;
  v_rb date;
  v_re date;
  v_ron timestamp;
begin
  v_alldogovors := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0; v_allsum := 0; v_alllgotsum := 0;
  v_alldogovorssum := 0; v_resstr := '';
  for a in
    select x.* from AllArendaTableView x
     where coalesce(x.Parent_ID, 0) in (0, x.ID) and coalesce(x.IsClosed, 'N') <> 'Y'
       and coalesce(x.BegDat, '1900-01-01')::date <= v_end
       and coalesce(x.FactEndDat, x.EndDat, '2079-01-01')::date - 1 >= v_beg
       and (coalesce(v_reestr, 0) = 0 or x.SpUNPReestr_ID = v_reestr)
       and (coalesce(v_forardogid, 0) = 0 or x.ID = v_forardogid)
       and (coalesce(v_forarsubjid, 0) = 0
            or exists (select 1 from ArSubj s where s.Key_ID = x.ID and s.Subj_ID = v_forarsubjid and s.SpSubjType_ID = 1))
       and (coalesce(v_formula_id, 0) = 0
            or exists (select 1 from ArObj_Formula f join ArObj ob on ob.ID = f.Key_ID
                        where ob.Key_ID = x.ID and f.Formula_ID = v_formula_id and core.OnDat(v_on, f.BegDat, f.EndDat)
                          and core.OnDat(v_on, ob.BegDat, ob.EndDat)))
     order by x.ID
  loop
    v_warn := ''; v_err := ''; v_note := ''; v_kinds := '{}'; v_last := null; v_full := null; v_lgot := null;
    v_tab := case when a.IsLand = 'Y' then 'larsum' else 'arsum' end;
    select * into v_parts from core.CalcAPParts(a.ID, v_beg, v_end, v_on);
    for v_p in 1 .. array_length(v_parts.v_pbeg, 1) loop
      exit when v_err <> '';
      v_rb := v_parts.v_pbeg[v_p];
      v_re := v_parts.v_pend[v_p];
      v_ron := v_parts.v_pon[v_p];
      begin
        select * into v_calc from UArCalcSum(v_reestr, a.ID, a.ID, v_ron, 0, 0, '', '', '', '');
        v_warn := SetTextStr(v_warn, coalesce(v_calc.v_warnstr, ''));
        v_err := coalesce(v_calc.v_errstr, '');
      exception when others then
        -- a formula that cannot be computed makes this contract an error, not the run
        v_err := SQLERRM;
      end;
      if v_err = '' then
        v_full := v_calc.v_arsum;
        v_lgot := v_calc.v_arlgotsum;
        v_note := SetTextStr(v_note, SumToStr(v_calc.v_arlgotsum) || '=' || coalesce(v_calc.v_artextsum, ''));
        -- the contract and its agreements that set sums in the range; one delivered later but by the
        -- range's start supersedes them
        for d in
          select x.* from AllArendaTableView x
           where (x.ID = a.ID or (x.Main_ID = a.ID and x.ID <> a.ID)) and x.SpState_ID in (2, 21, 3)
             and coalesce(x.BegDat, '1900-01-01')::date <= v_re
             and coalesce(x.FactEndDat, x.EndDat, '2079-01-01')::date >= v_rb
             and not exists (select 1 from AllArendaTableView y
                              where (y.ID = a.ID or y.Main_ID = a.ID) and y.ID <> x.ID and y.SpState_ID in (2, 21, 3)
                                and y.DeliveryDat > coalesce(x.DeliveryDat, '1900-01-01') and y.DeliveryDat::date <= v_rb)
           order by x.ID
        loop
          v_dnote := 'Документ № ' || coalesce(d.DogNum, '') || ' от ' || coalesce(to_char(d.DogDat, 'DD.MM.YYYY'), '') || ':';
          v_kept := false;
          v_k := 80;
          for o in execute format('select s.ID, s.ArSum, s.ArLgotSum, s.BegDat::date as B, coalesce(s.EndDat, %L)::date as E, '
                                  || 's.IsManual from %I s where s.Key_ID = $1 and s.Arenda_ID = $2 '
                                  || 'and coalesce(s.BegDat, %L)::date <= $3 and coalesce(s.EndDat, %L)::date >= $4 '
                                  || 'order by s.IsManual = %L desc, s.BegDat', '2079-01-01', v_tab, '1900-01-01',
                                  '2079-01-01', 'Y')
                   using a.ID, d.ID, v_re, v_rb
          loop
            if o.IsManual = 'Y' then
              v_kept := true;
              v_k := 82;
              if o.ArLgotSum is distinct from v_calc.v_arlgotsum or o.B > v_rb or o.E < v_re then
                v_warn := SetTextStr(v_warn, 'Документ № ' || coalesce(d.DogNum, '') || ' от '
                                     || coalesce(to_char(d.DogDat, 'DD.MM.YYYY'), '') || ' - оставлена старая сумма '
                                     || SumToStr(o.ArLgotSum) || ' руб., действующая с ' || to_char(o.B, 'DD.MM.YYYY')
                                     || ' по ' || to_char(o.E, 'DD.MM.YYYY')
                                     || ', ЗАФИКСИРОВАННАЯ ПРИЗНАКОМ РУЧНОГО ВВОДА');
              end if;
              exit;
            elsif o.ArSum = v_calc.v_arsum and o.ArLgotSum = v_calc.v_arlgotsum and o.B <= v_rb then
              v_kept := true;
              v_k := 82;
              v_last := o.ID;
              if o.E <> v_re then
                execute format('update %I set EndDat = $1, ArDatSum = $2, ArTextSum = $3, ArSTextSum = $4, '
                               || 'UPlatOper_ID = $5, LastAccess = localtimestamp where ID = $6', v_tab)
                  using v_re::timestamp, v_ron, v_calc.v_artextsum, v_calc.v_arstextsum, v_platoper_id, o.ID;
                v_dnote := SetTextStr(v_dnote, 'Предыдущая сумма не изменилась, откорректированы даты');
              end if;
            elsif o.B < v_rb then
              v_k := 81;
              execute format('update %I set EndDat = $1, LastAccess = localtimestamp where ID = $2', v_tab)
                using (v_rb - 1)::timestamp, o.ID;
              v_dnote := SetTextStr(v_dnote, 'Предыдущая сумма закрыта');
            else
              v_k := 81;
              execute format('delete from %I where ID = $1', v_tab) using o.ID;
              v_dnote := SetTextStr(v_dnote, 'Удалена старая сумма ' || SumToStr(o.ArLgotSum) || ' руб., действующая с '
                                    || to_char(o.B, 'DD.MM.YYYY') || ' по ' || to_char(o.E, 'DD.MM.YYYY'));
            end if;
          end loop;
          if not v_kept then
            v_row := gen.GetGenValue(v_tab);
            execute format('insert into %I (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, ArTextSum, '
                           || 'ArSTextSum, IsManual, UPlatOper_ID, LastAccess) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, '
                           || '$10, %L, $11, localtimestamp)', v_tab, 'N')
              using v_row, a.ID, d.ID, v_calc.v_arsum, v_calc.v_arlgotsum, v_ron, v_rb::timestamp,
                    nullif(v_re, date '2079-01-01')::timestamp, v_calc.v_artextsum, v_calc.v_arstextsum, v_platoper_id;
            v_last := v_row;
            v_dnote := SetTextStr(v_dnote, 'Добавлена рассчитанная сумма');
          end if;
          v_kinds := v_kinds || v_k;
          v_note := SetTextStr(v_note, v_dnote);
        end loop;
      end if;
    end loop;
    v_pk := case when 81 = any (v_kinds) then 81 when 80 = any (v_kinds) then 80 else 82 end;
    v_alldogovors := v_alldogovors + 1;
    if v_err <> '' then
      v_allerr := v_allerr + 1;
      v_pk := 83;
      v_note := SetTextStr('ОШИБКИ:' || E'\r\n' || v_err, v_note);
    elsif v_warn <> '' then
      v_allwarn := v_allwarn + 1;
      v_note := SetTextStr('ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn, v_note);
    else
      v_allok := v_allok + 1;
    end if;
    if v_pk in (80, 81) then
      v_alldogovorssum := v_alldogovorssum + 1;
      v_allsum := v_allsum + v_full;
      v_alllgotsum := v_alllgotsum + v_lgot;
    end if;
    perform core.AddArProtocol(v_platoper_id, a.ID, null, 151, v_last, null,
                               v_lgot, v_pk,
                               case when v_err <> '' then 2 when v_warn <> '' then 1 else 0 end, v_note);
    v_resstr := v_note;
  end loop;
end
$$;
