-- The annual land tax of an owner record on a date: per use row with a tax purpose, the rate (per
-- cent) times the specific cadastral value times the area of the owner's share (or the plot's
-- cadastral value for that area), then the owner's benefits; by the one land-tax formula, with the
-- same three texts as the rent calculations.
create function public.LArCalcSumNLG(v_owners_id integer, inout v_ardatsum timestamp, inout v_arsum numeric,
  inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar, inout v_errstr varchar,
  inout v_warnstr varchar)
  language plpgsql
as $$
declare
  v_dat timestamp := v_ardatsum;
  o record;
  l record;
  f record;
  u record;
  k record;
  v_fk integer[];
  v_wn text[];
  v_round boolean := GetConst('LRoundS', 'N') = 'Y';
  v_area numeric;
  v_plot numeric;
  v_cad numeric;
  v_taken numeric := 0;
  v_rowarea numeric;
  v_rate numeric;
  v_base numeric;
  v_row numeric;
  v_full numeric := 0;
  v_lgot numeric;
  v_lit text := '';
  v_vals text := '';
  v_nums text := '';
  r_lit text;
  r_vals text;
  r_nums text;
  v_rows integer := 0;
  v_ratelit text;
begin
  v_arsum := 0; v_arlgotsum := 0; v_artextsum := ''; v_arstextsum := ''; v_errstr := ''; v_warnstr := '';
  select * into o from Owners x where x.ID = v_owners_id and coalesce(x.IsDel, 'N') <> 'Y';
  select * into l from Land x where x.ID = o.Key_ID;
  if o.ID is null or l.ID is null then
    v_errstr := 'Запись о правообладателе земельного участка с кодом ' || coalesce(v_owners_id::text, '') || ' в базе не найдена!';
    return;
  end if;
  select * into f from Formula x where x.ForNalog = 'Y' and coalesce(x.IsDel, 'N') <> 'Y' order by x.ID limit 1;
  if f.ID is null then
    v_errstr := 'Формула расчета не указана!!!' || E'\r\n' || 'Укажите формулу расчета!!!';
    return;
  end if;
  select * into v_fk, v_wn from core.FormulaKoefs(f.ID);
  v_ratelit := coalesce((select s.Litera from SpKoef s where s.ID = any(v_fk) and s.WorkName = 'SpLZNaznNlg' limit 1), 'Ст');
  v_plot := round(coalesce(core.RentObjVal(true, l.ID, null, 1, v_dat), 0), case when v_round then 0 else 2 end);
  v_area := round(v_plot * coalesce(o.Dolja_Up, 1) / coalesce(nullif(o.Dolja_Down, 0), 1), 2);
  v_cad := core.RentObjVal(true, l.ID, null, (select s.ID from SpKoef s where s.WorkName = 'CadastrCost' order by s.ID limit 1),
                           v_dat);
  for u in select n.* from LNazn n
            where n.Owners_ID = o.ID and n.SpLZNaznNlg_ID is not null and core.OnDat(v_dat, n.BegDat, n.EndDat)
            order by n.ID loop
    v_rows := v_rows + 1;
    v_row := coalesce(u.Dolja_Up, 1) / nullif(coalesce(u.Dolja_Down, 1), 0);
    v_rowarea := case when v_row is not null and v_row <> 1 then round(v_area * v_row, 2) else v_area - v_taken end;
    v_taken := v_taken + v_rowarea;
    if v_rowarea < 0 then
      v_errstr := SetTextStr(v_errstr, 'Ошибка расчета! Площади видов использования земельного участка с кодом '
                                       || l.ID || ' больше его площади');
      v_arsum := 0; v_arlgotsum := 0;
      return;
    end if;
    v_rate := LGetZonaNaznNlgVal(l.SpZona_ID, u.SpLZNaznNlg_ID, v_dat);
    if v_rate is null then
      v_warnstr := SetTextStr(v_warnstr, 'Для земельного участка с кодом ' || l.ID || ' на дату расчета не найдена ставка '
                                         || 'земельного налога, принято значение 0');
      v_rate := 0;
    end if;
    r_lit := ''; r_vals := ''; r_nums := '';
    select * into r_lit, r_vals, r_nums
      from core.RentAddFactor(r_lit, r_vals, r_nums, v_ratelit, v_rate, core.RentNumText(v_rate) || '%');
    if 'CadastrCost' = any(v_wn) and v_cad is not null then
      v_base := case when v_plot = 0 then 0 else v_cad * v_rowarea / v_plot end;
      select * into r_lit, r_vals, r_nums
        from core.RentAddFactor(r_lit, r_vals, r_nums,
                                (select s.Litera from SpKoef s where s.WorkName = 'CadastrCost' order by s.ID limit 1), v_cad);
      if v_rowarea <> v_plot then
        select * into r_lit, r_vals, r_nums
          from core.RentAddFactor(r_lit, r_vals, r_nums, 'S/Sобщ', null,
                                  core.RentNumText(v_rowarea) || '/' || core.RentNumText(v_plot));
      end if;
    else
      v_base := LGetKvartalNaznVal(l.SpKvartal_ID, u.SpLKNazn_ID, v_dat);
      if v_base is null then
        v_warnstr := SetTextStr(v_warnstr, 'Для земельного участка с кодом ' || l.ID || ' на дату расчета не '
                                           || 'найден удельный показатель кадастровой стоимости, принято значение 1');
        v_base := 1;
      end if;
      select * into r_lit, r_vals, r_nums
        from core.RentAddFactor(r_lit, r_vals, r_nums,
                                (select s.Litera from SpKoef s where s.ID = any(v_fk) and s.WorkName = 'UPKS_2' limit 1), v_base);
      select * into r_lit, r_vals, r_nums from core.RentAddFactor(r_lit, r_vals, r_nums, 'S', v_rowarea);
      v_base := v_base * v_rowarea;
    end if;
    v_full := v_full + round(v_rate / 100 * v_base, 2);
    v_lit := core.RentJoin(v_lit, ' + ', '(' || r_lit || ')');
    v_vals := core.RentJoin(v_vals, ' + ', '(' || r_vals || ')');
    v_nums := core.RentJoin(v_nums, ' + ', '(' || r_nums || ')');
  end loop;
  if v_rows = 0 then
    v_errstr := 'Для правообладателя с кодом ' || o.ID || ' на дату расчета не указан вид использования земельного участка '
                || 'для земельного налога!';
    return;
  end if;
  v_lgot := v_full;
  if v_rows > 1 then
    v_lit := '(' || v_lit || ')'; v_vals := '(' || v_vals || ')'; v_nums := '(' || v_nums || ')';
  end if;
  -- the owner's benefits of the formula
  for k in select coalesce(s.Litera, '') as L, case when s.ValFromSpr = 'Y' then core.KoefRefVal(s.ID, v_dat) else x.Val end as K
             from LKoef x join SpKoef s on s.ID = x.SpKoef_ID
            where x.Owners_ID = o.ID and s.ID = any(v_fk) and s.IsLgotK = 'Y' and coalesce(x.IsDel, 'N') <> 'Y'
              and core.OnDat(v_dat, x.BegDat, x.EndDat)
            order by s.ID loop
    v_lgot := v_lgot * coalesce(k.K, 1);
    select * into v_lit, v_vals, v_nums from core.RentAddFactor(v_lit, v_vals, v_nums, k.L, coalesce(k.K, 1));
  end loop;
  v_arsum := round(v_full, 2);
  v_arlgotsum := round(v_lgot, 2);
  v_artextsum := 'А= ' || v_lit || ', *см. примечание' || E'\r\n' || 'A= ' || v_vals || '= ' || core.RentMoneyText(v_arlgotsum)
                 || ' руб.';
  v_arstextsum := 'A= ' || v_nums || E'\r\n' || '= ' || core.RentNumText(v_arlgotsum);
end
$$;
