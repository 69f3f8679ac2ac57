-- The simple premises calculation of a contract's planned rent on a date: for every object, the
-- product of the formula's coefficients (reference values, the object's values, benefits, the zone),
-- its area, or a fixed sum; the contract's full and benefit totals, at least the minimum rent, with the
-- formula in letters, with values and in numbers.

-- A number as the formula texts write it: up to eight decimals, trailing zeros dropped.
create function core.RentNumText(v_val numeric) returns text
  language sql stable
as $$
  select case when GetConst('DecimalSeparatorComma_Text', 'N') = 'Y' then replace(t, '.', ',') else t end
    from (select rtrim(rtrim(to_char(round(coalesce(v_val, 0), 8), 'FM999999999999990.99999999'), '0'), '.') as t) x
$$;

-- Joins two pieces, the joiner standing only between two non-blank ones.
create function core.RentJoin(v_left text, v_sep text, v_right text) returns text
  language sql immutable
as $$
  select case when coalesce(btrim(v_left), '') = '' then coalesce(v_right, '')
              when coalesce(btrim(v_right), '') = '' then v_left
              else v_left || v_sep || v_right end
$$;

-- The reference value of a coefficient on a date, or null.
create function core.KoefRefVal(v_spkoef_id integer, v_dat timestamp) returns numeric
  language sql stable
as $$
  select k.Val from SpKoefK k where k.Sp_ID = v_spkoef_id and core.OnDat(v_dat, k.BegDat, k.EndDat)
   order by k.BegDat desc nulls last limit 1
$$;

create function public.narcalcsum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
  inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
  inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0, v_defformula_id integer default null)
  language plpgsql
as $$
declare
  v_dat timestamp := v_ardatsum;
  d record;
  ob record;
  k record;
  v_min numeric;
  v_minprim text;
  v_zonalit text := coalesce((select s.Litera from SpKoef s where s.ID = 72), '');
  v_full numeric;
  v_lgot numeric;
  v_area numeric;
  v_lit text;
  v_vals text;
  v_nums text;
  v_formula text := '';
  v_numbers text := '';
  v_nobj integer := 0;
  v_nlgot integer;
  v_has1 boolean;
  v_hasmin boolean := false;
  v_n2 integer;
  v_val numeric;
  v_fixed boolean;
  v_first boolean := true;
  v_round boolean := GetConst('LRoundS', 'N') = 'Y';
begin
  v_arsum := 0; v_arlgotsum := 0; v_artextsum := ''; v_arstextsum := ''; v_errstr := ''; v_warnstr := '';
  v_min := core.KoefRefVal(91, v_dat);
  v_minprim := core.KoefRefPrim(91, v_dat);
  select * into d from AllArendaTableView a where a.ID = v_ardogid;
  if d.ID is null then
    v_errstr := 'Договор с кодом ' || v_ardogid || ' в базе не найден!';
    return;
  end if;
  if v_dat::date > d.EndDat::date then
    v_warnstr := SetTextStr(v_warnstr, 'Договор с кодом ' || v_ardogid || ' на дату расчета уже не действителен');
  end if;
  create temp table if not exists t_narcalc_obj (ArObj_ID integer, Obj_ID integer, S numeric, Formula_ID integer,
                                                 ZonaVal numeric) on commit drop;
  truncate t_narcalc_obj;
  insert into t_narcalc_obj
  select o.ID, o.Obj_ID,
         coalesce((select k1.Val from Koef k1 where k1.Key_ID = o.Obj_ID and k1.SpKoef_ID = 1
                    and core.OnDat(v_dat, k1.BegDat, k1.EndDat) order by k1.BegDat desc nulls last limit 1), 0),
         coalesce(v_defformula_id,
                  (select f.Formula_ID from ArObj_Formula f where f.Key_ID = o.ID and coalesce(f.IsDel, 'N') <> 'Y'
                      and core.OnDat(v_dat, f.BegDat, f.EndDat) order by f.BegDat desc nulls last limit 1)),
         (select zk.Val from Zona z join SpZonaK zk on zk.Sp_ID = z.SpZona_ID and core.OnDat(v_dat, zk.BegDat, zk.EndDat)
           where z.ArObj_ID = o.ID and core.OnDat(v_dat, z.BegDat, coalesce(z.EndDat, '2057-01-01'))
           order by z.BegDat desc nulls last limit 1)
    from ArObj o
   where o.Key_ID = v_ardogid and coalesce(o.IsDel, 'N') <> 'Y'
     and (coalesce(v_dogobj_id, 0) = 0 or o.ID = v_dogobj_id);
  if not exists (select 1 from t_narcalc_obj) then
    v_errstr := 'По состоянию на дату расчета объекты аренды для данного договора не найдены!!!';
    return;
  end if;
  if not exists (select 1 from Formula f
                  where f.ID = (select t.Formula_ID from t_narcalc_obj t order by t.ArObj_ID limit 1)) then
    v_errstr := 'Формула расчета не указана!!!' || E'\r\n' || 'Укажите формулу расчета!!!';
    return;
  end if;
  if not core.OnDat(v_dat, d.BegDat, d.EndDat) then
    v_warnstr := 'Текущий договор на дату расчета уже не действителен';
  end if;
  for ob in select * from t_narcalc_obj t order by t.ArObj_ID loop
    if not exists (select 1 from ArSubj s where s.Key_ID = v_ardogid and s.SpSubjType_ID = 1
                     and core.OnDat(v_dat, s.BegDat, coalesce(s.EndDat, '2057-01-01'))) then
      v_warnstr := SetTextStr(v_warnstr, 'Для договора с кодом ' || v_ardogid || ' не указано ни одного арендатора!!!');
    end if;
    if ob.Formula_ID is null or not exists (select 1 from Formula f where f.ID = ob.Formula_ID) then
      v_errstr := SetTextStr(v_errstr, 'Для одного из объектов аренды не найдена актуальная на дату расчета формула '
                                       || 'расчета годовой арендной платы!');
      exit;
    end if;
    v_nobj := v_nobj + 1;
    v_full := 1; v_lgot := 1; v_lit := ''; v_vals := ''; v_nums := ''; v_fixed := false;
    v_area := round(ob.S, case when v_round then 0 else 2 end);
    v_has1 := exists (select 1 from Formula_Koef fk where fk.Key_ID = ob.Formula_ID and fk.SpKoef_ID = 1
                        and coalesce(fk.IsDel, 'N') <> 'Y');
    v_hasmin := exists (select 1 from Formula_Koef fk where fk.Key_ID = ob.Formula_ID and fk.SpKoef_ID = 91
                          and coalesce(fk.IsDel, 'N') <> 'Y');
    -- level 1: reference values
    for k in select s.ID, coalesce(s.Litera, '') as L from Formula_Koef fk join SpKoef s on s.ID = fk.SpKoef_ID
              where fk.Key_ID = ob.Formula_ID and coalesce(fk.IsDel, 'N') <> 'Y' and s.Ur = 1 and s.ID <> 30
              order by s.ID loop
      v_val := coalesce(core.KoefRefVal(k.ID, v_dat), 1);
      v_full := v_full * v_val; v_lgot := v_lgot * v_val;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
    end loop;
    -- level 2: the object's own values
    v_n2 := 0;
    for k in select s.ID, coalesce(s.Litera, '') as L, s.ValFromSpr, s.SpReestr_ID, kv.Val as RowVal
               from Formula_Koef fk
               join SpKoef s on s.ID = fk.SpKoef_ID
               join lateral (select kk.Val, kk.Arenda_ID from Koef kk
                              where kk.Key_ID = ob.Obj_ID and kk.SpKoef_ID = s.ID and coalesce(kk.IsDel, 'N') <> 'Y'
                                and core.OnDat(v_dat, kk.BegDat, kk.EndDat)
                                and (v_reestr = 1 or kk.Arenda_ID = v_ardogid)
                              order by kk.BegDat desc nulls last limit 1) kv on true
              where fk.Key_ID = ob.Formula_ID and coalesce(fk.IsDel, 'N') <> 'Y' and s.Ur = 2 and s.ID <> 1
                and coalesce(s.IsLgotK, 'N') <> 'Y' and coalesce(s.CanLgotS, 'N') <> 'Y'
              order by s.ID loop
      v_val := case when k.ValFromSpr = 'Y' then coalesce(core.KoefRefVal(k.ID, v_dat), 1) else coalesce(k.RowVal, 1) end;
      continue when v_reestr = 1 and (coalesce(k.SpReestr_ID, 0) <> 1 or v_val = 1);
      v_n2 := v_n2 + 1;
      v_full := v_full * v_val; v_lgot := v_lgot * v_val;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
    end loop;
    if v_n2 = 0 then
      v_warnstr := SetTextStr(v_warnstr, 'Коэффициентов уровня помещения не обнаружено!!! По умолчанию подставляется значение 1');
    end if;
    -- benefits of this contract's object
    v_nlgot := 0;
    for k in select s.ID, coalesce(s.Litera, '') as L, s.CanLgotS, s.ValFromSpr, kk.Val as RowVal, coalesce(kk.S, 0) as LS
               from Koef kk
               join SpKoef s on s.ID = kk.SpKoef_ID
               join Formula_Koef fk on fk.Key_ID = ob.Formula_ID and fk.SpKoef_ID = s.ID and coalesce(fk.IsDel, 'N') <> 'Y'
              where kk.Key_ID = ob.Obj_ID and kk.Arenda_ID = v_ardogid and kk.ArObj_ID = ob.ArObj_ID
                and coalesce(kk.IsDel, 'N') <> 'Y' and core.OnDat(v_dat, kk.BegDat, kk.EndDat)
                and s.IsLgotK = 'Y' and coalesce(s.IsFixArSum, 'N') <> 'Y'
              order by s.ID loop
      v_nlgot := v_nlgot + 1;
      v_val := case when k.ValFromSpr = 'Y' then coalesce(core.KoefRefVal(k.ID, v_dat), 0) else coalesce(k.RowVal, 0) end;
      if v_nlgot = 1 then
        v_full := v_full * v_area;
      end if;
      if k.CanLgotS = 'Y' and v_has1 then
        v_lgot := v_lgot * (v_area - k.LS + k.LS * v_val);
        select core.RentJoin(v_lit, ' x ', b.lit_text), core.RentJoin(v_vals, ' x ', b.vals_text),
               core.RentJoin(v_nums, ' x ', b.nums_text)
          into v_lit, v_vals, v_nums
          from core.RentAreaBenefitTexts(k.L, k.LS, v_val, v_area) b;
      elsif k.CanLgotS = 'Y' then
        v_lgot := v_lgot * k.LS * v_val;
        select core.RentJoin(v_lit, ' x ', b.lit_text), core.RentJoin(v_vals, ' x ', b.vals_text),
               core.RentJoin(v_nums, ' x ', b.nums_text)
          into v_lit, v_vals, v_nums
          from core.RentAreaBenefitTexts(k.L, k.LS, v_val, k.LS) b;
      else
        v_lgot := v_lgot * v_val;
        select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, v_val);
      end if;
    end loop;
    if v_nlgot > 1 then
      v_warnstr := SetTextStr(v_warnstr, 'Внимание!!! Обнаружено более одного коэффициента льгот для объекта с кодом '
                                         || ob.Obj_ID);
    end if;
    if v_nlgot = 0 and v_has1 then
      v_full := v_full * v_area; v_lgot := v_lgot * v_area;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, 'S', v_area);
    end if;
    if exists (select 1 from Formula_Koef fk where fk.Key_ID = ob.Formula_ID and fk.SpKoef_ID = 72
                 and coalesce(fk.IsDel, 'N') <> 'Y') then
      v_val := ob.ZonaVal;
      if v_val is null or v_val <= 0 then
        v_warnstr := SetTextStr(v_warnstr, 'Коэффициент зоны градостроительной ценности для объекта с кодом ' || ob.Obj_ID
                                           || ' не указан, принято значение 1');
        v_val := 1;
      end if;
      v_full := v_full * v_val; v_lgot := v_lgot * v_val;
      select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, v_zonalit, v_val);
    end if;
    -- a fixed sum stands for the object's benefit sum
    select * into k from core.RentFixedSum(false, ob.Obj_ID, v_ardogid, ob.ArObj_ID, ob.Formula_ID, v_dat);
    if found then
      v_fixed := true;
      v_lgot := coalesce(k.v_val, 0);
      v_vals := core.RentJoin(k.v_letter || '(' || core.RentNumText(k.v_val) || ')', E'\r\n', k.v_prim);
      v_lit := k.v_letter;
      v_nums := core.RentNumText(k.v_val);
    end if;
    v_arsum := v_arsum + v_full;
    v_arlgotsum := v_arlgotsum + v_lgot;
    select * into v_formula, v_numbers
      from core.RentAddObject(v_formula, v_numbers, v_lit, v_vals, v_nums, v_lgot, v_fixed, v_arlgotsum, v_first);
    v_first := false;
  end loop;
  select * into v_arsum, v_arlgotsum, v_warnstr, v_artextsum, v_arstextsum
    from core.RentResults(v_arsum, v_arlgotsum, v_formula, v_numbers, v_warnstr, v_hasmin, v_min, v_minprim);
end
$$;
