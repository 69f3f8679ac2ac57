-- The system's own planned payment calculation: every contract of the run gets the rent its formulas
-- give on the calculation date as the planned sum of the validity range, one row per document of the
-- contract that sets sums then; sums entered by hand stay.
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
    begin
      select * into v_calc from UArCalcSum(v_reestr, a.ID, a.ID, v_on, 0, 0, '', '', '', '');
      v_warn := coalesce(v_calc.v_warnstr, '');
      v_err := coalesce(v_calc.v_errstr, '');
    exception when others then
      -- a formula that cannot be computed makes this contract an error, not the run
      v_err := SQLERRM;
    end;
    if v_err = '' then
      v_full := v_calc.v_arsum;
      v_lgot := v_calc.v_arlgotsum;
      v_note := core.RunSumText(v_calc.v_arlgotsum) || '=' || coalesce(v_calc.v_artextsum, '');
      -- the contract and its agreements that set sums in the range; one delivered later but by the
      -- range's start supersedes them
      for d in
        select x.* from AllArendaTableView x
         where (x.ID = a.ID or (x.Main_ID = a.ID and x.ID <> a.ID)) and x.SpState_ID in (2, 21, 3)
           and coalesce(x.BegDat, '1900-01-01')::date <= v_end
           and coalesce(x.FactEndDat, x.EndDat, '2079-01-01')::date >= v_beg
           and not exists (select 1 from AllArendaTableView y
                            where (y.ID = a.ID or y.Main_ID = a.ID) and y.ID <> x.ID and y.SpState_ID in (2, 21, 3)
                              and y.DeliveryDat > coalesce(x.DeliveryDat, '1900-01-01') and y.DeliveryDat::date <= v_beg)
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
                 using a.ID, d.ID, v_end, v_beg
        loop
          if o.IsManual = 'Y' then
            v_kept := true;
            v_k := 82;
            if o.ArLgotSum is distinct from v_calc.v_arlgotsum or o.B > v_beg or o.E < v_end then
              v_warn := SetTextStr(v_warn, 'Документ № ' || coalesce(d.DogNum, '') || ' от '
                                   || coalesce(to_char(d.DogDat, 'DD.MM.YYYY'), '') || ' - оставлена старая сумма '
                                   || core.RunSumText(o.ArLgotSum) || ' руб., действующая с ' || to_char(o.B, 'DD.MM.YYYY')
                                   || ' по ' || to_char(o.E, 'DD.MM.YYYY')
                                   || ', ЗАФИКСИРОВАННАЯ ПРИЗНАКОМ РУЧНОГО ВВОДА');
            end if;
            exit;
          elsif o.ArSum = v_calc.v_arsum and o.ArLgotSum = v_calc.v_arlgotsum and o.B <= v_beg then
            v_kept := true;
            v_k := 82;
            v_last := o.ID;
            if o.E <> v_end then
              execute format('update %I set EndDat = $1, ArDatSum = $2, ArTextSum = $3, ArSTextSum = $4, '
                             || 'UPlatOper_ID = $5, LastAccess = localtimestamp where ID = $6', v_tab)
                using v_end::timestamp, v_on, v_calc.v_artextsum, v_calc.v_arstextsum, v_platoper_id, o.ID;
              v_dnote := SetTextStr(v_dnote, 'Предыдущая сумма не изменилась, откорректированы даты');
            end if;
          elsif o.B < v_beg then
            v_k := 81;
            execute format('update %I set EndDat = $1, LastAccess = localtimestamp where ID = $2', v_tab)
              using (v_beg - 1)::timestamp, o.ID;
            v_dnote := SetTextStr(v_dnote, 'Предыдущая сумма закрыта');
          else
            v_k := 81;
            execute format('delete from %I where ID = $1', v_tab) using o.ID;
            v_dnote := SetTextStr(v_dnote, 'Удалена старая сумма ' || core.RunSumText(o.ArLgotSum) || ' руб., действующая с '
                                  || to_char(o.B, 'DD.MM.YYYY') || ' по ' || to_char(o.E, 'DD.MM.YYYY'));
          end if;
        end loop;
        if not v_kept then
          v_row := gen.GetGenValue(v_tab);
          execute format('insert into %I (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, ArTextSum, '
                         || 'ArSTextSum, IsManual, UPlatOper_ID, LastAccess) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, '
                         || '$10, %L, $11, localtimestamp)', v_tab, 'N')
            using v_row, a.ID, d.ID, v_calc.v_arsum, v_calc.v_arlgotsum, v_on, v_beg::timestamp,
                  nullif(v_end, date '2079-01-01')::timestamp, v_calc.v_artextsum, v_calc.v_arstextsum, v_platoper_id;
          v_last := v_row;
          v_dnote := SetTextStr(v_dnote, 'Добавлена рассчитанная сумма');
        end if;
        v_kinds := v_kinds || v_k;
        v_note := SetTextStr(v_note, v_dnote);
      end loop;
    end if;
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
