-- The full calculations of a contract's planned rent on a date: premises (aArCalcSum), land plots
-- (LArCalcSum) and both in one contract (AllArCalcSum). One frame prices every object valid on the date:
-- its leased share, the values its formula requires, the reference, contract, object, address and
-- seasonal factors, the area or the plot's use rows, benefits, a fixed sum, then the contract's totals
-- and the minimum rent, with the formula in letters, with values and in numbers.

-- A money amount as the texts write it.
create function core.RentMoneyText(v_val numeric) returns text
  language sql immutable
  as $$select to_char(round(coalesce(v_val, 0), 2), 'FM999999999999990.00')$$;

-- Adds one factor to the three texts: its letter, the letter with the value shown, the value shown.
create function core.RentAddFactor(inout v_lit text, inout v_vals text, inout v_nums text, v_letter text, v_val numeric,
                                   v_shown text default null)
  language plpgsql stable
as $$
declare
  v_text text := coalesce(v_shown, core.RentNumText(v_val));
begin
  v_lit := core.RentJoin(v_lit, ' x ', coalesce(v_letter, ''));
  v_vals := core.RentJoin(v_vals, ' x ', coalesce(v_letter, '') || '(' || v_text || ')');
  v_nums := core.RentJoin(v_nums, ' x ', v_text);
end
$$;

-- The note of a reference value on a date.
create function core.KoefRefPrim(v_spkoef_id integer, v_dat timestamp) returns text
  language sql stable
as $$
  select k.Prim from SpKoefK k where k.Sp_ID = v_spkoef_id and core.OnDat(v_dat, k.BegDat, k.EndDat)
   order by k.BegDat desc nulls last limit 1
$$;

-- The coefficient rows of premises (Koef) or of plots (LKoef); both tables have the same columns.
create function core.ObjKoefRows(v_island boolean) returns setof Koef
  language sql stable
  as $$select * from Koef where not v_island union all select * from LKoef where v_island$$;

-- The coefficients of a formula and their work names.
create function core.FormulaKoefs(v_formula_id integer, out v_ids integer[], out v_worknames text[])
  language sql stable
as $$
  select coalesce(array_agg(fk.SpKoef_ID), '{}'), coalesce(array_agg(coalesce(s.WorkName, '')), '{}')
    from Formula_Koef fk join SpKoef s on s.ID = fk.SpKoef_ID
   where fk.Key_ID = v_formula_id and coalesce(fk.IsDel, 'N') <> 'Y'
$$;

-- A benefit on part of the area: the area less the benefit's area plus that area times the benefit,
-- or, when the benefit covers the whole area, that product alone.
create function core.RentAreaBenefitTexts(v_letter text, v_ls numeric, v_k numeric, v_area numeric,
                                          out lit_text text, out vals_text text, out nums_text text)
  language sql stable
as $$
  select case when v_ls <> v_area then '(ЛгПл x ' || v_letter || ' + ОстПл)' else 'ЛгПл x ' || v_letter end,
         case when v_ls <> v_area
              then '(ЛгПл(' || core.RentNumText(v_ls) || ') x ' || v_letter || '(' || core.RentNumText(v_k) || ') + ОстПл('
                   || core.RentNumText(v_area - v_ls) || '))'
              else 'ЛгПл(' || core.RentNumText(v_ls) || ') x ' || v_letter || '(' || core.RentNumText(v_k) || ')' end,
         case when v_ls <> v_area
              then '(' || core.RentNumText(v_ls) || ' x ' || core.RentNumText(v_k) || ' + ' || core.RentNumText(v_area - v_ls) || ')'
              else core.RentNumText(v_ls) || ' x ' || core.RentNumText(v_k) end
$$;

-- The fixed sum of a contract object that its formula holds: letter, value and note; no row when none.
create function core.RentFixedSum(v_island boolean, v_obj_id integer, v_ardogid integer, v_arobj_id integer,
                                  v_formula_id integer, v_dat timestamp, out v_letter text, out v_val numeric, out v_prim text)
  returns setof record
  language sql stable
as $$
  select coalesce(s.Litera, ''),
         case when s.ValFromSpr = 'Y' then core.KoefRefVal(s.ID, v_dat) else kk.Val end,
         case when s.ValFromSpr = 'Y' then core.KoefRefPrim(s.ID, v_dat) else kk.Prim end
    from core.ObjKoefRows(v_island) kk
    join SpKoef s on s.ID = kk.SpKoef_ID
    join Formula_Koef fk on fk.Key_ID = v_formula_id and fk.SpKoef_ID = s.ID and coalesce(fk.IsDel, 'N') <> 'Y'
   where kk.Key_ID = v_obj_id and kk.Arenda_ID = v_ardogid and kk.ArObj_ID = v_arobj_id
     and coalesce(kk.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, kk.BegDat, kk.EndDat) and s.IsFixArSum = 'Y'
   order by kk.BegDat desc nulls last
   limit 1
$$;

-- Adds a priced object to the contract's texts: its letters and values as a term of the formula, its
-- numbers as a term of the numbers; from the second object on the formula gets the running total.
create function core.RentAddObject(inout v_formula text, inout v_numbers text, v_lit text, v_vals text, v_nums text,
                                   v_lgot numeric, v_fixed boolean, v_total numeric, v_first boolean, v_note text default null)
  language sql stable
as $$
  select core.RentJoin(v_formula, ' + ', v_lit || ', *см. примечание' || E'\r\n' || 'A= '
                       || core.RentJoin(v_vals || '= ' || core.RentMoneyText(v_lgot) || ' руб.', E'\r\n', v_note))
         || case when v_first then '' else E'\r\n' || 'Всего: ' || core.RentMoneyText(v_total) || ' руб.' end,
         core.RentJoin(v_numbers, ' + ', 'A= ' || case when v_fixed then v_nums else v_nums || E'\r\n' || '= '
                                                                                 || core.RentNumText(v_lgot) end)
$$;

-- The contract's results: at least the minimum rent when the formula holds it (only the benefit total
-- is raised, with the minimum's note and a warning), both totals to cents, the texts.
create function core.RentResults(inout v_arsum numeric, inout v_arlgotsum numeric, v_formula text, v_numbers text,
                                 inout v_warnstr varchar, v_hasmin boolean, v_min numeric, v_minprim text,
                                 out v_artextsum varchar, out v_arstextsum varchar)
  language sql stable
as $$
  select round(v_arsum, 2), round(case when m then v_min else v_arlgotsum end, 2),
         case when m
              then SetTextStr(v_warnstr, 'В связи с тем, что муниципальная ставка арендной платы составляет '
                                         || core.RentMoneyText(v_arsum) || 'руб., что меньше минимальной ставки арендной '
                                         || 'платы, принимается ставка арендной платы = ' || core.RentNumText(v_min))
              else v_warnstr end,
         'А= ' || case when m then SetTextStr(v_formula, v_minprim) else v_formula end,
         v_numbers
    from (select coalesce(v_hasmin and v_min > v_arsum, false) as m) x
$$;

-- An object's own value of a coefficient on a date (Koef, or LKoef for a plot), a row of this contract
-- first; null when there is none.
create function core.RentObjVal(v_island boolean, v_obj_id integer, v_ardogid integer, v_spkoef_id integer,
                                v_dat timestamp) returns numeric
  language sql stable
as $$
  select x.Val
    from core.ObjKoefRows(v_island) x
   where x.Key_ID = v_obj_id and x.SpKoef_ID = v_spkoef_id and coalesce(x.IsDel, 'N') <> 'Y'
     and core.OnDat(v_dat, x.BegDat, x.EndDat)
     and (x.Arenda_ID is null or x.Arenda_ID = v_ardogid)
   order by (x.Arenda_ID is null), x.BegDat desc nulls last
   limit 1
$$;

-- The value of an address coefficient (district, city, settlement) by the object's main address.
create function core.RentAddressVal(v_obj_id integer, v_spkoef_id integer, v_dat timestamp) returns numeric
  language sql stable
as $$
  select case v_spkoef_id
           when 54 then (select k.Val from SpRaiK k where k.Sp_ID = a.SpRai_ID and core.OnDat(v_dat, k.BegDat, k.EndDat)
                          order by k.BegDat desc nulls last limit 1)
           when 55 then (select k.Val from SpGorodK k where k.Sp_ID = a.SpGorod_ID and core.OnDat(v_dat, k.BegDat, k.EndDat)
                          order by k.BegDat desc nulls last limit 1)
           when 56 then (select k.Val from SpNPK k where k.Sp_ID = a.SpNP_ID and core.OnDat(v_dat, k.BegDat, k.EndDat)
                          order by k.BegDat desc nulls last limit 1)
         end
    from Adr a
   where a.Key_ID = v_obj_id and a.SpAdrType_ID = 0 and coalesce(a.IsDel, 'N') <> 'Y'
   order by a.ID
   limit 1
$$;

-- Whether a date lies in the season of a formula (the season may cross the new year).
create function core.RentInSeason(v_dat timestamp, v_begday integer, v_begmonth integer, v_endday integer,
                                  v_endmonth integer) returns boolean
  language sql immutable
as $$
  select case when b <= e then d between b and e else d >= b or d <= e end
    from (select extract(month from v_dat)::int * 100 + extract(day from v_dat)::int as d,
                 coalesce(v_begmonth, 1) * 100 + coalesce(v_begday, 1) as b,
                 coalesce(v_endmonth, 12) * 100 + coalesce(v_endday, 31) as e) x
$$;

-- The product of numbers, exact.
create aggregate core.Product(numeric) (sfunc = numeric_mul, stype = numeric, initcond = '1');

-- The characteristics of a part (or, at level 41, of an object) that a formula holds, one value per
-- coefficient: by its work name the sum plus 1, the sum alone, the average, otherwise the maximum.
create function core.RentHarValues(v_parts_id integer, v_arobj_id integer, v_ur integer, v_fk integer[], v_dat timestamp)
  returns table (v_spkoef_id integer, v_letter text, v_val numeric)
  language sql stable
as $$
  select s.ID, coalesce(s.Litera, ''),
         case s.WorkName when 'B_Summa' then sum(h.V) + 1 when 'B_SummaOnly' then sum(h.V) when 'B_Avg' then avg(h.V)
                         else max(h.V) end
    from PartsDesc d
    join SpPartsHar ph on ph.ID = d.SpPartsHar_ID
    join SpKoef s on s.ID = ph.SpPartsTypeHar_ID and s.Ur = v_ur and s.ID = any(v_fk)
    cross join lateral (select coalesce((select k.Val from SpPartsHarK k where k.Sp_ID = ph.ID
                                            and core.OnDat(v_dat, k.BegDat, k.EndDat)
                                          order by k.BegDat desc nulls last limit 1), ph.K) as V) h
   where d.Parts_ID = v_parts_id and coalesce(d.IsDel, 'N') <> 'Y' and (d.ArObj_ID is null or d.ArObj_ID = v_arobj_id)
     and h.V is not null
   group by s.ID, s.Litera, s.WorkName
   order by s.ID
$$;

-- An indexation factor between a start date and the date: the AllMulty kinds multiply every index
-- value starting in between; the LastAndTek kinds multiply, for each year from the start's year (the
-- _Next kinds from the year after) to the year before the date, the value of that year's last change,
-- and the value in force on the date. Values of the coefficient's replacement are used when it has one.
create function core.RentIndexVal(v_spkoef_id integer, v_kind text, v_start date, v_dat date) returns numeric
  language sql stable
as $$
  with v as (select k.Val, k.BegDat::date as B, k.EndDat::date as E
               from SpKoefK k
              where k.Sp_ID = coalesce((select s.SpElitKoef_ID from SpKoef s where s.ID = v_spkoef_id), v_spkoef_id)
                and k.Val is not null)
  select case when v_kind like '%AllMulty'
              then (select core.Product(v.Val) from v where v.B between v_start and v_dat)
              else (select core.Product(y.Val)
                      from (select (select v.Val from v where extract(year from v.B) = g order by v.B desc limit 1) as Val
                              from generate_series(extract(year from v_start)::int
                                                     + case when v_kind like '%_Next' then 1 else 0 end,
                                                   extract(year from v_dat)::int - 1) g) y
                     where y.Val is not null)
                   * coalesce((select v.Val from v where core.OnDat(v_dat, v.B, v.E) order by v.B desc nulls last limit 1), 1)
         end
$$;

-- The parts of premises of a contract object priced one by one, when the formula prices parts (a
-- coefficient of level 3 or 4, or the sub-lease 28) and the object has parts for this contract. v_p is
-- the object's product of factors, v_n the rounding digits before areas. Not priced (v_priced false)
-- when the object has no such parts, or none with an area on the date (then with a warning).
create function core.RentPriceParts(v_obj_id integer, v_arobj_id integer, v_ardogid integer, v_formula_id integer,
                                    v_fk integer[], v_p numeric, v_n integer, v_objarea numeric, v_dat timestamp,
                                    out v_priced boolean, out v_full numeric, out v_lgot numeric, out v_lit text,
                                    out v_vals text, out v_nums text, out v_err text, out v_warn text, out v_note text)
  language plpgsql stable
as $$
declare
  pt record;
  k record;
  v_parea numeric;
  v_q numeric;
  v_qmain numeric;
  ql text; qv text; qn text;
  a_lit text; a_vals text; a_nums text;
  v_sub numeric;
  v_subarea numeric;
  v_use numeric;
  v_area numeric;
  v_bk numeric;
  v_barea numeric;
  v_bbase numeric;
  v_bsum numeric;
  v_marea numeric;
  v_main numeric;
  v_min numeric;
  v_bl text;
  v_uses boolean := 17 = any(v_fk) or 18 = any(v_fk);
  v_subtotal numeric := 0;
begin
  v_priced := false; v_full := 0; v_lgot := 0; v_lit := ''; v_vals := ''; v_nums := ''; v_err := ''; v_warn := '';
  if not (28 = any(v_fk) or exists (select 1 from SpKoef s where s.ID = any(v_fk) and s.Ur in (3, 4)))
     or not exists (select 1 from Parts p where p.Key_ID = v_obj_id and coalesce(p.IsDel, 'N') <> 'Y'
                      and (p.ArObj_ID = v_arobj_id or p.Arenda_ID = v_ardogid)) then
    return;
  end if;
  if not exists (select 1 from Parts p join Koef pk on pk.Key_ID = p.ID and pk.SpKoef_ID = 3 and coalesce(pk.IsDel, 'N') <> 'Y'
                  where p.Key_ID = v_obj_id and coalesce(p.IsDel, 'N') <> 'Y'
                    and (p.ArObj_ID = v_arobj_id or p.Arenda_ID = v_ardogid) and core.OnDat(v_dat, pk.BegDat, pk.EndDat)) then
    v_warn := 'Коэффициентов уровня части помещения для объекта ' || v_obj_id
              || ' не обнаружено!!! По умолчанию подставляется значение 1';
    return;
  end if;
  v_priced := true;
  v_bl := coalesce((select s.Litera from SpKoef s where s.ID = 4), 'Кл');
  for pt in select p.ID, coalesce(n.Name, '') as Name, p.SpPartsName_ID
              from Parts p left join SpPartsName n on n.ID = p.SpPartsName_ID
             where p.Key_ID = v_obj_id and coalesce(p.IsDel, 'N') <> 'Y' and (p.ArObj_ID = v_arobj_id or p.Arenda_ID = v_ardogid)
             order by p.ID loop
    v_parea := core.RentObjVal(false, pt.ID, v_ardogid, 3, v_dat);
    continue when v_parea is null;
    for k in select s.Name from Formula_Koef fk join SpKoef s on s.ID = fk.SpKoef_ID
              where fk.Key_ID = v_formula_id and coalesce(fk.IsDel, 'N') <> 'Y' and fk.IsMain = 'Y' and s.Ur = 3
                and core.RentObjVal(false, pt.ID, v_ardogid, s.ID, v_dat) is null
              order by s.ID loop
      v_err := SetTextStr(v_err, 'Для коэффициента "' || coalesce(k.Name, '') || '" на дату расчета для части помещения '
                                 || pt.Name || ' объекта ' || v_obj_id || ' отсутствует значение');
    end loop;
    if v_err <> '' then
      v_full := 0; v_lgot := 0;
      return;
    end if;
    v_q := 1; ql := ''; qv := ''; qn := '';
    for k in select coalesce(s.Litera, '') as L, core.RentObjVal(false, pt.ID, v_ardogid, s.ID, v_dat) as V
               from SpKoef s where s.ID = any(v_fk) and s.Ur = 3 and s.ID not in (3, 4, 8, 9) order by s.ID loop
      continue when coalesce(k.V, 0) = 0;
      v_q := v_q * k.V;
      select * into ql, qv, qn from core.RentAddFactor(ql, qv, qn, k.L, k.V);
    end loop;
    for k in select * from core.RentHarValues(pt.ID, v_arobj_id, 4, v_fk, v_dat) loop
      v_q := v_q * k.v_val;
      select * into ql, qv, qn from core.RentAddFactor(ql, qv, qn, k.v_letter, k.v_val);
    end loop;
    -- the base rate and values of the part's name
    for k in select coalesce(s.Litera, '') as L,
                    case when s.ID = 32
                         then (select b.pBaz from SpPartsNameBaz b where b.Sp_ID = pt.SpPartsName_ID
                                  and core.OnDat(v_dat, b.BegDat, b.EndDat) order by b.BegDat desc nulls last limit 1)
                         else (select b.Val from SpPartsNameK b where b.Sp_ID = pt.SpPartsName_ID
                                  and core.OnDat(v_dat, b.BegDat, b.EndDat) order by b.BegDat desc nulls last limit 1) end as V
               from SpKoef s where s.ID = any(v_fk) and s.Ur = 5 and s.ID in (15, 16, 32) order by s.ID loop
      continue when k.V is null;
      v_q := v_q * k.V;
      select * into ql, qv, qn from core.RentAddFactor(ql, qv, qn, k.L, k.V);
    end loop;
    -- sub-lessees of the part
    v_sub := 0; v_subarea := 0;
    if 28 = any(v_fk) then
      for k in select sa.S, sa.K, sa.NaznVal from SubAr sa join ArSubj a on a.ID = sa.ArSubj_ID
                where sa.Parts_ID = pt.ID and coalesce(sa.IsDel, 'N') <> 'Y' and a.Key_ID = v_ardogid and a.SpSubjType_ID = 2
                  and coalesce(a.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, a.BegDat, coalesce(a.EndDat, '2057-01-01'))
                order by sa.ID loop
        v_area := coalesce(k.S, v_parea, v_objarea);
        v_use := case when v_uses then coalesce(k.NaznVal, 1) else 1 end;
        v_sub := v_sub + round(round(v_p * v_q * v_use, v_n) * v_area * coalesce(k.K, 1), 2);
        v_subarea := v_subarea + v_area;
      end loop;
    end if;
    -- the main tenant's use of the part
    v_qmain := v_q;
    if v_uses then
      v_use := coalesce((select n.Val from PartsNazn n where n.Parts_ID = pt.ID and core.OnDat(v_dat, n.BegDat, n.EndDat)
                          order by n.BegDat desc nulls last limit 1), 1);
      v_qmain := v_q * v_use;
      select * into ql, qv, qn from core.RentAddFactor(ql, qv, qn, 'Н', v_use);
    end if;
    -- the part's benefit
    select x.Val, x.S into k from Koef x
     where x.Key_ID = pt.ID and x.SpKoef_ID = 4 and coalesce(x.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, x.BegDat, x.EndDat)
     order by x.BegDat desc nulls last limit 1;
    if found then
      v_bk := coalesce(k.Val, 1);
      v_barea := least(coalesce(k.S, v_parea - v_subarea), v_parea - v_subarea);
      v_bbase := round(round(v_p * v_qmain, v_n) * v_barea, 2);
      v_bsum := round(v_bbase * v_bk, 2);
    else
      v_bk := null; v_barea := 0; v_bbase := 0; v_bsum := 0;
    end if;
    if 3 = any(v_fk) then
      v_marea := v_parea - v_subarea;
      if v_marea < 0 then
        v_err := 'Общая площадь субаренды части помещения больше площади части помещения!!!';
        v_full := 0; v_lgot := 0;
        return;
      end if;
      v_marea := v_marea - v_barea;
      if v_marea < 0 then
        v_warn := SetTextStr(v_warn, 'Площадь части помещения одного из объектов меньше сумм площадей по льготе');
        v_marea := 0;
      end if;
    else
      v_marea := 1;
    end if;
    v_main := round(round(v_p * v_qmain, v_n) * v_marea, 2);
    -- the minimum rate of the part's name
    if 29 = any(v_fk) then
      v_min := (select m.pMin from SpPartsNameMin m where m.Sp_ID = pt.SpPartsName_ID and core.OnDat(v_dat, m.BegDat, m.EndDat)
                 order by m.BegDat desc nulls last limit 1);
      if v_min > (v_sub + v_bsum + v_main) / coalesce(nullif(v_parea, 0), 1) then
        v_note := SetTextStr(v_note, 'В связи с тем, что муниципальная ставка арендной платы за ОБЪЕКТ, расположенный на ЧАСТИ '
                                     || 'помещения категории "' || pt.Name || '", составляет '
                                     || core.RentMoneyText((v_sub + v_bsum + v_main) / coalesce(nullif(v_parea, 0), 1))
                                     || ' руб. за кв. м, что меньше минимальной ставки ' || core.RentNumText(v_min)
                                     || ' руб. за кв. м, принимается минимальная ставка');
        v_main := round(v_parea * v_min - v_sub, 2);
        v_bsum := 0; v_bbase := 0; v_bk := null;
      end if;
    end if;
    v_full := v_full + v_sub + v_bbase + v_main;
    v_lgot := v_lgot + v_sub + v_bsum + v_main;
    a_lit := 'Sч'; a_vals := 'Sч(' || core.RentNumText(v_marea) || ')'; a_nums := core.RentNumText(v_marea);
    if v_bk is not null then
      a_lit := a_lit || ' + Sлг x ' || v_bl;
      a_vals := a_vals || ' + Sлг(' || core.RentNumText(v_barea) || ') x ' || v_bl || '(' || core.RentNumText(v_bk) || ')';
      a_nums := a_nums || ' + ' || core.RentNumText(v_barea) || ' x ' || core.RentNumText(v_bk);
    end if;
    a_lit := core.RentJoin(ql, ' x ', '(' || a_lit || ')');
    a_vals := core.RentJoin(qv, ' x ', '(' || a_vals || ')');
    a_nums := core.RentJoin(qn, ' x ', '(' || a_nums || ')');
    v_subtotal := v_subtotal + v_sub;
    v_lit := core.RentJoin(v_lit, ' + ', a_lit);
    v_vals := core.RentJoin(v_vals, ' + ', a_vals);
    v_nums := core.RentJoin(v_nums, ' + ', a_nums);
  end loop;
  v_lit := '(' || v_lit || ')'; v_vals := '(' || v_vals || ')'; v_nums := '(' || v_nums || ')';
  -- the sub-lease sums are priced already: they follow the product
  if v_subtotal <> 0 then
    v_lit := v_lit || ' + Суб'; v_vals := v_vals || ' + Суб(' || core.RentNumText(v_subtotal) || ')';
    v_nums := v_nums || ' + ' || core.RentNumText(v_subtotal);
  end if;
end
$$;

-- The frame of the three full calculations. v_kind: 'A' premises, 'L' land plots, 'M' each object by
-- its kind. v_defformula_id replaces every object's formula; v_dogobj_id prices one contract object.
create function core.RentCalcFull(v_kind char, v_reestr integer, v_ardogid integer, v_dat timestamp,
                                  v_dogobj_id integer, v_defformula_id integer,
                                  out v_arsum numeric, out v_arlgotsum numeric, out v_artextsum varchar,
                                  out v_arstextsum varchar, out v_errstr varchar, out v_warnstr varchar)
  language plpgsql
as $$
declare
  d record;
  ob record;
  f record;
  k record;
  u record;
  v_min numeric := core.KoefRefVal(91, v_dat);
  v_minprim text := core.KoefRefPrim(91, v_dat);
  v_round boolean := GetConst('LRoundS', 'N') = 'Y';
  v_island boolean;
  v_fk integer[];
  v_wn text[];
  v_share numeric;
  v_p numeric;
  v_n integer;
  v_area numeric;
  v_full numeric;
  v_lgot numeric;
  v_val numeric;
  v_lit text;
  v_vals text;
  v_nums text;
  v_arealit text;
  v_areavals text;
  v_areanums text;
  v_formula text := '';
  v_numbers text := '';
  v_first boolean := true;
  v_hasmin boolean := false;
  v_nlgot integer;
  v_fixed boolean;
  v_stop boolean := false;
  v_taken numeric;
  v_rowarea numeric;
  v_rowsum numeric;
  v_rows integer;
  v_season text;
  v_land record;
  v_cad numeric;
  v_floor numeric;
  v_note text;
  pp record;
  v_start date;
begin
  v_arsum := 0; v_arlgotsum := 0; v_artextsum := ''; v_arstextsum := ''; v_errstr := ''; v_warnstr := '';
  select * into d from AllArendaTableView a where a.ID = v_ardogid;
  if d.ID is null then
    v_errstr := 'Договор с кодом ' || coalesce(v_ardogid::text, '') || ' в базе не найден!';
    return;
  end if;
  if not core.OnDat(v_dat, d.BegDat, d.FactEndDat) then
    v_warnstr := 'Договор с кодом ' || v_ardogid || ' на дату расчета не действителен';
    if v_defformula_id is null then
      return;
    end if;
  end if;
  if not exists (select 1 from ArSubj s where s.Key_ID = v_ardogid and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y'
                   and core.OnDat(v_dat, s.BegDat, coalesce(s.EndDat, '2057-01-01'))) then
    v_warnstr := SetTextStr(v_warnstr, 'Для договора с кодом ' || v_ardogid || ' не указано ни одного арендатора!!!');
  end if;
  v_rows := 0;
  for ob in
    select o.ID, o.Obj_ID, exists (select 1 from Land l where l.ID = o.Obj_ID) as IsLand,
           coalesce(v_defformula_id,
                    (select af.Formula_ID from ArObj_Formula af where af.Key_ID = o.ID and coalesce(af.IsDel, 'N') <> 'Y'
                        and core.OnDat(v_dat, af.BegDat, af.EndDat) order by af.BegDat desc nulls last limit 1)) as Formula_ID,
           (select zk.Val from Zona z join SpZonaK zk on zk.Sp_ID = z.SpZona_ID and core.OnDat(v_dat, zk.BegDat, zk.EndDat)
             where z.ArObj_ID = o.ID and core.OnDat(v_dat, z.BegDat, coalesce(z.EndDat, '2057-01-01'))
             order by z.BegDat desc nulls last limit 1) as ZonaVal,
           (select dj.ID from ArObj_Dolja dj where dj.Key_ID = o.ID and core.OnDat(v_dat, dj.BegDat, dj.EndDat)
             order by dj.BegDat desc nulls last, dj.ID desc limit 1) as Dolja_ID
      from ArObj o
     where o.Key_ID = v_ardogid and coalesce(o.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, o.BegDat, o.EndDat)
       and (coalesce(v_dogobj_id, 0) = 0 or o.ID = v_dogobj_id)
     order by o.ID
  loop
    v_island := case v_kind when 'L' then true when 'A' then false else ob.IsLand end;
    continue when v_kind = 'L' and not ob.IsLand;
    continue when v_kind = 'A' and ob.IsLand;
    v_rows := v_rows + 1;
    select * into f from Formula x where x.ID = ob.Formula_ID and coalesce(x.IsDel, 'N') <> 'Y';
    if f.ID is null then
      v_errstr := SetTextStr(v_errstr, 'Для одного из объектов аренды не найдена актуальная на дату расчета формула '
                                       || 'расчета годовой арендной платы!');
      v_stop := true;
      exit;
    end if;
    select * into v_fk, v_wn from core.FormulaKoefs(f.ID);
    -- the leased share
    v_share := 1;
    if ob.Dolja_ID is not null then
      select coalesce(dj.Dolja_Up, 0) / nullif(coalesce(dj.Dolja_Down, 1), 0) into v_share
        from ArObj_Dolja dj where dj.ID = ob.Dolja_ID;
    end if;
    if coalesce(v_share, 0) <= 0 then
      v_warnstr := SetTextStr(v_warnstr, 'Внимание! Для объекта аренды с кодом ' || ob.ID
                                         || ' на дату расчета не определена доля по договору!');
      continue;
    end if;
    if v_share > 1 then
      v_errstr := SetTextStr(v_errstr, 'Для одного из объектов аренды указанная арендуемая доля превышает 1');
      v_stop := true;
      exit;
    end if;
    if not (1 = any(v_fk)) and 38 = any(v_fk) and 28 = any(v_fk) then
      v_errstr := SetTextStr(v_errstr, 'Ошибка формулы! Для объектa аренды ' || ob.ID
                                       || ' в формуле учитывается и субаренда, и доля');
      v_stop := true;
      exit;
    end if;
    -- every required value must be there
    for k in select s.ID, s.Name, s.Ur, s.ValFromSpr from Formula_Koef fk join SpKoef s on s.ID = fk.SpKoef_ID
              where fk.Key_ID = f.ID and coalesce(fk.IsDel, 'N') <> 'Y' and fk.IsMain = 'Y' and s.Ur in (1, 2)
              order by s.ID loop
      if (k.Ur = 1 or k.ValFromSpr = 'Y') and core.KoefRefVal(k.ID, v_dat) is null
         or k.Ur = 2 and coalesce(k.ValFromSpr, 'N') <> 'Y' and core.RentObjVal(v_island, ob.Obj_ID, v_ardogid, k.ID, v_dat) is null
      then
        v_errstr := SetTextStr(v_errstr, 'Для коэффициента "' || coalesce(k.Name, '') || '" на дату расчета отсутствует значение');
        v_stop := true;
      end if;
    end loop;
    exit when v_stop;
    v_p := 1; v_lit := ''; v_vals := ''; v_nums := ''; v_fixed := false; v_note := null;
    v_n := coalesce((select core.KoefRefVal(s.ID, v_dat)::int from SpKoef s
                      where s.ID = any(v_fk) and s.WorkName = 'NumRoundBeforS' limit 1), 17);
    -- reference, contract-level and object factors in the formula's order of levels
    for k in select s.ID, coalesce(s.Litera, '') as L, s.Ur, s.ValFromSpr, coalesce(s.WorkName, '') as WN
               from SpKoef s
              where s.ID = any(v_fk) and s.Ur in (1, 10, 2)
                and s.ID not in (1, 28, 30, 38, 72, 54, 55, 56, 91)
                and coalesce(s.IsLgotK, 'N') <> 'Y' and coalesce(s.CanLgotS, 'N') <> 'Y' and coalesce(s.IsFixArSum, 'N') <> 'Y'
                and coalesce(s.WorkName, '') not in ('Seasonal_IN', 'Seasonal_OUT') and coalesce(s.WorkName, '') not like 'Index%'
              order by case s.Ur when 1 then 1 when 10 then 2 else 3 end, s.ID loop
      if k.Ur = 1 then
        v_val := coalesce(core.KoefRefVal(k.ID, v_dat), 1);
      elsif k.Ur = 10 then
        v_val := coalesce((select kk.Val from Koef kk where kk.Arenda_ID = v_ardogid and kk.SpKoef_ID = k.ID
                              and coalesce(kk.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, kk.BegDat, kk.EndDat)
                            order by kk.BegDat desc nulls last limit 1),
                          core.KoefRefVal(k.ID, v_dat), 1);
      elsif k.ValFromSpr = 'Y' then
        v_val := coalesce(core.KoefRefVal(k.ID, v_dat), 1);
      else
        v_val := core.RentObjVal(v_island, ob.Obj_ID, v_ardogid, k.ID, v_dat);
        continue when v_val is null;
      end if;
      if k.WN = 'denominator' then
        continue when v_val = 0;
        v_p := v_p / v_val;
        select * into v_lit, v_vals, v_nums
          from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val, '1/' || core.RentNumText(v_val));
      else
        v_p := v_p * v_val;
        select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
      end if;
    end loop;
    -- the object's characteristics
    for k in select * from core.RentHarValues(ob.Obj_ID, ob.ID, 41, v_fk, v_dat) loop
      v_p := v_p * k.v_val;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.v_letter, k.v_val);
    end loop;
    -- indexation from the contract's start, or from the date the object's value refers to
    for k in select s.ID, coalesce(s.Litera, '') as L, s.WorkName as WN from SpKoef s
              where s.ID = any(v_fk) and s.WorkName in ('Index_AllMulty', 'Index_LastAndTek_Next', 'Index_LastAndTek',
                                                        'Index_OnDat_AllMulty', 'Index_OnDat_LastAndTek_Next',
                                                        'Index_OnDat_LastAndTek')
              order by s.ID loop
      if k.WN like 'Index_OnDat%' then
        v_start := (select x.OnDat from core.ObjKoefRows(v_island) x
                     where x.Key_ID = ob.Obj_ID and x.SpKoef_ID = k.ID and coalesce(x.IsDel, 'N') <> 'Y'
                       and (x.Arenda_ID is null or x.Arenda_ID = v_ardogid) and core.OnDat(v_dat, x.BegDat, x.EndDat)
                     order by (x.Arenda_ID is null), x.BegDat desc nulls last limit 1)::date;
      else
        v_start := coalesce(d.BegDat,
                            (select max(x.BegDat) from core.ObjKoefRows(v_island) x join SpKoef s2 on s2.ID = x.SpKoef_ID
                              where x.Key_ID = ob.Obj_ID and x.Arenda_ID = v_ardogid and s2.Ur = 2
                                and coalesce(x.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, x.BegDat, x.EndDat)))::date;
      end if;
      if v_start is null then
        v_errstr := SetTextStr(v_errstr, 'Не определена стартовая дата для индексации ('
                                         || case when k.WN like 'Index_OnDat%' then 'OnDat' else 'BegDat' end || ')');
        v_stop := true;
        exit;
      end if;
      v_val := core.RentIndexVal(k.ID, k.WN, v_start, v_dat::date);
      v_p := v_p * v_val;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
    end loop;
    exit when v_stop;
    -- the object's address
    for k in select s.ID, s.Name, coalesce(s.Litera, '') as L from SpKoef s where s.ID = any(v_fk) and s.ID in (54, 55, 56)
              order by s.ID loop
      v_val := core.RentAddressVal(ob.Obj_ID, k.ID, v_dat);
      if v_val is null then
        v_warnstr := SetTextStr(v_warnstr, 'Для объекта с кодом ' || ob.Obj_ID || ' по адресу не найдено значение коэффициента "'
                                           || coalesce(k.Name, '') || '", принято значение 1');
        v_val := 1;
      end if;
      v_p := v_p * v_val;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
    end loop;
    -- the season
    if f.IsSeasonal = 'Y' then
      v_season := case when core.RentInSeason(v_dat, f.BegDay, f.BegMonth, f.EndDay, f.EndMonth) then 'Seasonal_IN'
                       else 'Seasonal_OUT' end;
      v_val := null;
      for k in select s.ID, coalesce(s.Litera, '') as L from SpKoef s where s.ID = any(v_fk) and s.WorkName = v_season
                order by s.ID loop
        v_val := core.KoefRefVal(k.ID, v_dat);
        continue when v_val is null;
        v_p := v_p * v_val;
        select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
      end loop;
      if v_val is null then
        v_warnstr := SetTextStr(v_warnstr, 'Для сезонной формулы "' || coalesce(f.Name, '') || '" на дату расчета не найдено '
                                           || 'значение сезонного коэффициента');
      end if;
    end if;
    -- the zone of the contract object
    if 72 = any(v_fk) then
      v_val := ob.ZonaVal;
      if v_val is null or v_val <= 0 then
        v_warnstr := SetTextStr(v_warnstr, 'Коэффициент зоны градостроительной ценности для объекта с кодом ' || ob.Obj_ID
                                           || ' не указан, принято значение 1');
        v_val := 1;
      end if;
      v_p := v_p * v_val;
      select * into v_lit, v_vals, v_nums
        from core.RentAddFactor(v_lit, v_vals, v_nums, (select s.Litera from SpKoef s where s.ID = 72), v_val);
    end if;
    -- the area, the leased share taken
    v_area := round(round(coalesce(core.RentObjVal(v_island, ob.Obj_ID, v_ardogid, 1, v_dat), 0),
                          case when v_round then 0 else 2 end) * v_share, 2);
    v_arealit := 'S'; v_areavals := 'S(' || core.RentNumText(v_area) || ')'; v_areanums := core.RentNumText(v_area);
    select * into pp from core.RentPriceParts(ob.Obj_ID, ob.ID, v_ardogid, f.ID, v_fk, v_p, v_n, v_area, v_dat)
     where not v_island;
    if not found then
      select false as v_priced, '' as v_err, '' as v_warn into pp;
    end if;
    v_warnstr := SetTextStr(v_warnstr, pp.v_warn);
    if pp.v_err <> '' then
      v_errstr := SetTextStr(v_errstr, pp.v_err);
      v_stop := true;
      exit;
    end if;
    if v_island and exists (select 1 from LNazn n where n.ArObj_ID = ob.ID and core.OnDat(v_dat, n.BegDat, n.EndDat)) then
      select * into v_land from Land l where l.ID = ob.Obj_ID;
      v_full := 0; v_taken := 0; v_areavals := ''; v_areanums := ''; v_arealit := '';
      for u in select n.* from LNazn n where n.ArObj_ID = ob.ID and core.OnDat(v_dat, n.BegDat, n.EndDat) order by n.ID loop
        v_val := coalesce(u.Dolja_Up, 1) / nullif(coalesce(u.Dolja_Down, 1), 0);
        v_rowarea := case when v_val is not null and v_val <> 1 then round(v_area * v_val, 2) else v_area - v_taken end;
        v_taken := v_taken + v_rowarea;
        -- the area sub-let for this cadastral purpose (sub-lets without one come off the first row)
        v_rowarea := v_rowarea
                     - coalesce((select sum(coalesce(sa.S, 0)) from LSubAr sa join ArSubj a on a.ID = sa.ArSubj_ID
                                  where sa.ArObj_ID = ob.ID and coalesce(sa.IsDel, 'N') <> 'Y' and a.SpSubjType_ID = 2
                                    and coalesce(a.IsDel, 'N') <> 'Y'
                                    and core.OnDat(v_dat, a.BegDat, coalesce(a.EndDat, '2057-01-01'))
                                    and (sa.SpLKNazn_ID = u.SpLKNazn_ID
                                         or sa.SpLKNazn_ID is null
                                            and u.ID = (select min(n2.ID) from LNazn n2 where n2.ArObj_ID = ob.ID
                                                         and core.OnDat(v_dat, n2.BegDat, n2.EndDat)))), 0);
        if v_rowarea < 0 then
          v_errstr := SetTextStr(v_errstr, 'Ошибка расчета! Площади видов использования земельного участка с кодом '
                                           || ob.Obj_ID || ' больше его площади');
          v_stop := true;
          exit;
        end if;
        declare
          r_lit text := ''; r_vals text := ''; r_nums text := ''; r_prod numeric := v_p; r_v numeric;
        begin
          for k in select s.ID, coalesce(s.Litera, '') as L, s.WorkName from SpKoef s
                    where s.ID = any(v_fk) and s.WorkName in ('UPKS_2', 'SpLZNazn', 'SpLNazn') order by s.ID loop
            if k.WorkName = 'UPKS_2' then
              r_v := LGetKvartalNaznVal(v_land.SpKvartal_ID, u.SpLKNazn_ID, v_dat);
              if r_v is null then
                v_warnstr := SetTextStr(v_warnstr, 'Для земельного участка с кодом ' || ob.Obj_ID || ' на дату расчета не '
                                                   || 'найден удельный показатель кадастровой стоимости, принято значение 1');
                r_v := 1;
              end if;
            elsif k.WorkName = 'SpLZNazn' then
              continue when u.SpLZNazn_ID is null;
              r_v := coalesce(LGetZonaNaznVal(v_land.SpZona_ID, u.SpLZNazn_ID, v_dat), 1);
            else
              continue when u.SpLNazn_ID is null;
              r_v := coalesce((select x.Val from SpLNaznK x where x.Sp_ID = u.SpLNazn_ID and core.OnDat(v_dat, x.BegDat, x.EndDat)
                                order by x.BegDat desc nulls last limit 1), 1);
            end if;
            -- the formula's caps of the base rate and of the multiplicity
            r_v := least(r_v, (select core.KoefRefVal(c.ID, v_dat) from SpKoef c
                                where c.ID = any(v_fk) and c.WorkName = k.WorkName || 'MaxK' limit 1));
            r_prod := r_prod * r_v;
            select * into r_lit, r_vals, r_nums from core.RentAddFactor(r_lit, r_vals, r_nums, k.L, r_v);
          end loop;
          v_rowsum := round(round(r_prod, v_n) * v_rowarea, 2);
          v_full := v_full + v_rowsum;
          select * into r_lit, r_vals, r_nums from core.RentAddFactor(r_lit, r_vals, r_nums, 'S', v_rowarea);
          v_arealit := core.RentJoin(v_arealit, ' + ', '(' || r_lit || ')');
          v_areavals := core.RentJoin(v_areavals, ' + ', '(' || r_vals || ')');
          v_areanums := core.RentJoin(v_areanums, ' + ', '(' || r_nums || ')');
        end;
      end loop;
      exit when v_stop;
      v_lgot := v_full;
      if v_rows > 0 and v_arealit like '%) + (%' then
        v_arealit := '(' || v_arealit || ')'; v_areavals := '(' || v_areavals || ')'; v_areanums := '(' || v_areanums || ')';
      end if;
    elsif pp.v_priced then
      v_full := pp.v_full; v_lgot := pp.v_lgot; v_note := pp.v_note;
      v_arealit := pp.v_lit; v_areavals := pp.v_vals; v_areanums := pp.v_nums;
    elsif 1 = any(v_fk) then
      v_full := round(round(v_p, v_n) * v_area, 2);
      v_lgot := v_full;
    else
      v_full := v_p;
      if 38 = any(v_fk) then
        v_full := v_full * v_share;
      end if;
      v_lgot := v_full;
      v_arealit := ''; v_areavals := ''; v_areanums := '';
    end if;
    -- benefits: the formula's reference benefits, then the object's own one (parts have their own)
    for k in select s.ID, coalesce(s.Litera, '') as L from SpKoef s
              where s.ID = any(v_fk) and s.Ur = 1 and s.IsLgotK = 'Y' and s.ID not in (30, 51, 4) and not pp.v_priced
              order by s.ID loop
      v_val := coalesce(core.KoefRefVal(k.ID, v_dat), 1);
      v_lgot := v_lgot * v_val;
      select * into v_arealit, v_areavals, v_areanums from core.RentAddFactor(v_arealit, v_areavals, v_areanums, k.L, v_val);
    end loop;
    v_nlgot := 0;
    for k in select s.ID, coalesce(s.Litera, '') as L, s.CanLgotS,
                    case when s.ValFromSpr = 'Y' then core.KoefRefVal(s.ID, v_dat) else kk.Val end as K, coalesce(kk.S, 0) as LS
               from core.ObjKoefRows(v_island) kk
               join SpKoef s on s.ID = kk.SpKoef_ID
              where kk.Key_ID = ob.Obj_ID and kk.Arenda_ID = v_ardogid and kk.ArObj_ID = ob.ID and s.ID = any(v_fk)
                and coalesce(kk.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, kk.BegDat, kk.EndDat)
                and s.IsLgotK = 'Y' and coalesce(s.IsFixArSum, 'N') <> 'Y' and not pp.v_priced
              order by s.ID loop
      v_nlgot := v_nlgot + 1;
      continue when v_nlgot > 1;
      v_val := coalesce(k.K, 0);
      if k.CanLgotS = 'Y' and 1 = any(v_fk) and not v_island then
        v_lgot := round(round(v_p, v_n) * (v_area - k.LS + k.LS * v_val), 2);
        select * into v_arealit, v_areavals, v_areanums from core.RentAreaBenefitTexts(k.L, k.LS, v_val, v_area);
      else
        v_lgot := v_lgot * v_val;
        select * into v_arealit, v_areavals, v_areanums from core.RentAddFactor(v_arealit, v_areavals, v_areanums, k.L, v_val);
      end if;
    end loop;
    if v_nlgot > 1 then
      v_warnstr := SetTextStr(v_warnstr, 'Внимание!!! Обнаружено более одного коэффициента льгот для объекта с кодом '
                                         || ob.Obj_ID);
    end if;
    v_lit := core.RentJoin(v_lit, ' x ', v_arealit);
    v_vals := core.RentJoin(v_vals, ' x ', v_areavals);
    v_nums := core.RentJoin(v_nums, ' x ', v_areanums);
    -- a plot's rent is not below its land tax when the formula says so
    if v_island and 'UpperToNLGStavka' = any(v_wn) then
      select * into v_land from Land l where l.ID = ob.Obj_ID;
      if (select count(*) from LNazn n where n.ArObj_ID = ob.ID and n.SpLZNaznNlg_ID is not null
            and core.OnDat(v_dat, n.BegDat, n.EndDat)) <> 1 then
        v_warnstr := SetTextStr(v_warnstr, 'Для земельного участка с кодом ' || ob.Obj_ID || ' не определен единственный вид '
                                           || 'разрешенного использования для земельного налога, сумма не сравнивается со '
                                           || 'ставкой земельного налога');
      else
        select n.* into u from LNazn n where n.ArObj_ID = ob.ID and n.SpLZNaznNlg_ID is not null
                                        and core.OnDat(v_dat, n.BegDat, n.EndDat);
        v_cad := coalesce(core.RentObjVal(true, ob.Obj_ID, v_ardogid,
                                          (select s.ID from SpKoef s where s.WorkName = 'CadastrCost' order by s.ID limit 1), v_dat),
                          LGetKvartalNaznVal(v_land.SpKvartal_ID, u.SpLKNazn_ID, v_dat)
                            * round(coalesce(core.RentObjVal(true, ob.Obj_ID, v_ardogid, 1, v_dat), 0), 2));
        v_val := LGetZonaNaznNlgVal(v_land.SpZona_ID, u.SpLZNaznNlg_ID, v_dat);
        if v_cad is null or v_val is null then
          v_warnstr := SetTextStr(v_warnstr, 'Для земельного участка с кодом ' || ob.Obj_ID || ' не определена кадастровая '
                                             || 'стоимость или ставка земельного налога, сумма не сравнивается со ставкой '
                                             || 'земельного налога');
        else
          v_floor := round(round(v_val / 100 * v_cad, 2) * v_share, 2);
          if v_lgot < v_floor then
            v_lgot := v_floor;
            v_note := 'Принята сумма земельного налога ' || core.RentMoneyText(v_floor) || ' руб.';
          end if;
        end if;
      end if;
    end if;
    -- a fixed sum stands for the object's benefit sum
    select * into k from core.RentFixedSum(v_island, ob.Obj_ID, v_ardogid, ob.ID, f.ID, v_dat);
    if found then
      v_fixed := true;
      v_lgot := coalesce(k.v_val, 0);
      v_vals := core.RentJoin(k.v_letter || '(' || core.RentNumText(k.v_val) || ')', E'\r\n', k.v_prim);
      v_lit := k.v_letter;
      v_nums := core.RentNumText(k.v_val);
    end if;
    v_full := round(v_full, 2);
    v_lgot := round(v_lgot, 2);
    v_arsum := v_arsum + v_full;
    v_arlgotsum := v_arlgotsum + v_lgot;
    select * into v_formula, v_numbers
      from core.RentAddObject(v_formula, v_numbers, v_lit, v_vals, v_nums, v_lgot, v_fixed, v_arlgotsum, v_first, v_note);
    v_first := false;
    v_hasmin := 91 = any(v_fk);
  end loop;
  if v_rows = 0 then
    v_errstr := SetTextStr(v_errstr, 'По состоянию на дату расчета объекты аренды для данного договора не найдены!!!');
    return;
  end if;
  if v_stop then
    v_arsum := 0; v_arlgotsum := 0;
    return;
  end if;
  select * into v_arsum, v_arlgotsum, v_warnstr, v_artextsum, v_arstextsum
    from core.RentResults(v_arsum, v_arlgotsum, v_formula, v_numbers, v_warnstr, v_hasmin, v_min, v_minprim);
end
$$;

create function public.aArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
  inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
  inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0, v_defformula_id integer default null)
  language sql
as $$
  select v_ardatsum, r.* from core.RentCalcFull('A', v_reestr, v_ardogid, v_ardatsum, v_dogobj_id, v_defformula_id) r
$$;

create function public.LArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
  inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
  inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0, v_defformula_id integer default null)
  language sql
as $$
  select v_ardatsum, r.* from core.RentCalcFull('L', v_reestr, v_ardogid, v_ardatsum, v_dogobj_id, v_defformula_id) r
$$;

-- The server always sends DogObj_ID 0; the last value prices one contract object of a mixed contract.
create function public.AllArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
  inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
  inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0, v_defformula_id integer default null,
  v_arobj_id integer default 0)
  language sql
as $$
  select v_ardatsum, r.*
    from core.RentCalcFull('M', v_reestr, v_ardogid, v_ardatsum,
                           case when coalesce(v_arobj_id, 0) <> 0 then v_arobj_id else v_dogobj_id end, v_defformula_id) r
$$;
