-- The system's own algorithms of two runs: the return of distributed payments to the journal and the
-- balance on a date.

-- One line of a run's protocol.
create function core.AddArProtocol(v_platoper_id integer, v_arenda_id integer, v_subj_id integer, v_table_id integer,
  v_ar_id integer, v_uppjournal_id integer, v_summa numeric, v_kind integer, v_status integer, v_prim text)
  returns integer
  language plpgsql
as $$
declare
  v_id integer := gen.GetGenValue('UArProtocol');
begin
  insert into UArProtocol (ID, UPlatOper_ID, Arenda_ID, Subj_ID, Table_ID, Ar_ID, UppJournal_ID, Summa, SpArProtocol_ID,
                           SpOperStatus_ID, Prim, LastAccess)
  values (v_id, v_platoper_id, nullif(v_arenda_id, 0), nullif(v_subj_id, 0), v_table_id, v_ar_id, v_uppjournal_id,
          v_summa, v_kind, v_status, left(v_prim, 4096), localtimestamp);
  return v_id;
end
$$;

-- A sum as the protocols and explanations write it.
create function public.SumToStr(v_sum numeric) returns text
  language sql immutable
as $$
  select to_char(round(coalesce(v_sum, 0), 2), 'FM999999999999990.00')
$$;

-- The payment rows made from documents (of the import operation, document, subject and contract
-- asked; 0 any) go, so the documents are undistributed again; a row of a closed contract stays.
-- Only the documents of the run's register are taken, as the journal the run is started from shows.
create function public.LAutoReturnPlat(v_reestr integer, v_forplatoperid integer, v_forppjournalid integer,
  v_forsubjid integer, v_forarendaid integer, v_platoperid integer, v_userid integer, inout v_allwork integer,
  inout v_allsum numeric, inout v_allwarn integer, inout v_allerr integer, inout v_resstr text)
  language plpgsql
as $$
declare
  r record;
  v_warn text;
  v_prim text;
  v_kept boolean;
begin
  v_allwork := 0; v_allsum := 0; v_allwarn := 0; v_allerr := 0; v_resstr := '';
  for r in
    select n.ID, n.Arenda_ID, n.Subj_ID, n.Dat, n.Summa, n.UPPJournal_ID, a.IsClosed
      from UNachPlat n
      join UppJournal j on j.ID = n.UPPJournal_ID
      left join AllArendaTableView a on a.ID = n.Arenda_ID
     where (coalesce(v_reestr, 0) = 0 or j.SpUNPReestr_ID = v_reestr)
       and (coalesce(v_forplatoperid, 0) = 0 or j.UPlatOper_ID = v_forplatoperid)
       and (coalesce(v_forppjournalid, 0) = 0 or n.UPPJournal_ID = v_forppjournalid)
       and (coalesce(v_forsubjid, 0) = 0 or n.Subj_ID = v_forsubjid)
       and (coalesce(v_forarendaid, 0) = 0 or n.Arenda_ID = v_forarendaid)
     order by n.ID
  loop
    v_warn := '';
    if exists (select 1 from UNachPlat b join SpUNPType t on t.ID = b.SpUNPType_ID
                where t.SpMainNPType_ID = 20 and b.Dat > r.Dat
                  and b.Subj_ID is not distinct from r.Subj_ID and b.Arenda_ID is not distinct from r.Arenda_ID) then
      v_warn := SetTextStr(v_warn, 'Обнаружено сальдо с датой позже даты платежа');
    end if;
    if exists (select 1 from UNachPlat b
                where b.SpUNPType_ID in (12, 13) and b.Dat > r.Dat
                  and b.Subj_ID is not distinct from r.Subj_ID and b.Arenda_ID is not distinct from r.Arenda_ID) then
      v_warn := SetTextStr(v_warn, 'Обнаружена пеня или УВ с датой позже даты платежа');
    end if;
    if r.IsClosed = 'Y' then
      -- the row stays: the run warns of it
      v_prim := 'Договор закрыт. Возврат не произведен';
      v_kept := true;
    else
      v_kept := false;
      delete from UNachPlatDocsLink l where l.UNachPlat_ID = r.ID;
      delete from UNachPlat n where n.ID = r.ID;
      v_prim := 'Платеж возвращен в журнал (' || SumToStr(r.Summa) || ' руб.)';
    end if;
    if v_warn <> '' then
      v_prim := SetTextStr(v_prim, 'ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn);
    end if;
    if v_warn <> '' or v_kept then
      v_allwarn := v_allwarn + 1;
    end if;
    v_allwork := v_allwork + 1;
    v_allsum := v_allsum + coalesce(r.Summa, 0);
    perform core.AddArProtocol(v_platoperid, r.Arenda_ID, r.Subj_ID, 150, r.ID, r.UPPJournal_ID, r.Summa, 70,
                               case when v_warn <> '' or v_kept then 1 else 0 end, v_prim);
    v_resstr := v_prim;
  end loop;
end
$$;

-- The balance of one unit (subject, or subject and contract), code and debt class on a date: from its
-- latest balance of the kind before the date, less accruals, plus payments since. Moratorium rows
-- are kept apart from the others.
create function core.SaldoOnDat(v_reestr integer, v_subj_id integer, v_arenda_id integer, v_bycontract boolean,
  v_kbk integer, v_bykbk boolean, v_class integer, v_marat boolean, v_kind integer, v_dat date,
  out v_saldo numeric, out v_start numeric, out v_startdat date, out v_nach numeric, out v_plat numeric,
  out v_first date, out v_hasrows boolean)
  language sql stable
as $$
  with r as (
    select n.Dat::date as Dat, n.Summa, t.SpMainNPType_ID as MainKind, n.SpUNPType_ID as Kind
      from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
     where n.SpUNPReestr_ID = v_reestr and n.SpUNPState_ID = 2 and n.Dat::date < v_dat
       and n.Subj_ID is not distinct from v_subj_id
       and (not v_bycontract or n.Arenda_ID is not distinct from v_arenda_id)
       and (not v_bykbk or n.SpKBK_ID is not distinct from v_kbk)
       and t.ForNach_ID = v_class and (coalesce(t.IsMarat, 'N') = 'Y') = v_marat
  ), b as (
    select r.Summa, r.Dat from r where r.Kind = v_kind order by r.Dat desc limit 1
  ), m as (
    select coalesce(sum(case when r.MainKind in (1, 5) then r.Summa else 0 end), 0) as Nach,
           coalesce(sum(case when r.MainKind = 2 then r.Summa else 0 end), 0) as Plat, min(r.Dat) as First
      from r
     where r.Dat >= coalesce((select b.Dat from b), date '1900-01-01') and r.MainKind in (1, 2, 5)
  )
  select coalesce((select b.Summa from b), 0) - m.Nach + m.Plat, coalesce((select b.Summa from b), 0),
         coalesce((select b.Dat from b), date '1900-01-01'), m.Nach, m.Plat, m.First, exists (select 1 from r)
    from m
$$;

-- The balances on a date of every subject (or contract) of the register, per code and debt class,
-- written as balance rows; mode 0 keeps the balances already there, mode 1 replaces those not
-- entered by hand.
create function public.LAutoNachSaldo(v_reestr integer, v_regim integer, v_forsubjid integer, v_forarendaid integer,
  v_rdat timestamp, v_platoper_id integer, v_user_id integer, inout v_allwork integer, inout v_allok integer,
  inout v_allwarn integer, inout v_allerr integer, inout v_allnach integer, inout v_nachap numeric,
  inout v_nachpenja numeric, inout v_resstr text, v_withkbkmanual text default 'N', v_spunpstate_id integer default 2)
  language plpgsql
as $$
declare
  v_dat date := v_rdat::date;
  v_state integer := case when coalesce(v_spunpstate_id, 0) <= 0 then 2 else v_spunpstate_id end;
  v_reg record;
  v_bycontract boolean;
  v_bykbk boolean;
  v_label text;
  u record;
  c record;
  v_s record;
  v_kind integer;
  v_kindname text;
  v_prefix text;
  v_prim text;
  v_warn text;
  v_err text;
  v_changed boolean;
  v_old record;
  v_write boolean;
  v_id integer;
  v_expl text;
  v_lastrow integer;
  v_lastsum numeric;
  v_penkbk integer[];
begin
  v_allwork := 0; v_allok := 0; v_allwarn := 0; v_allerr := 0; v_allnach := 0; v_nachap := 0; v_nachpenja := 0;
  v_resstr := '';
  if v_dat is null then
    raise exception 'Не указана дата расчета!';
  end if;
  select * into v_reg from SpUNPReestr r where r.ID = v_reestr;
  v_bycontract := coalesce(v_reg.UNP_Ar, 'N') = 'Y' or coalesce(v_forarendaid, 0) <> 0;
  v_bykbk := coalesce(v_reg.WithKBK, 'N') = 'Y' or coalesce(v_withkbkmanual, 'N') = 'Y';
  v_label := coalesce(nullif(btrim(v_reg.KBKLabel), ''), 'КБК');
  -- the penalty codes the register's codes map to, while penalties go to codes of their own
  if v_bykbk and coalesce((select r.Enabled from SpUNPReestr r where r.ID = 245), 'N') = 'Y'
     and exists (select 1 from SpUNPType t where upper(btrim(t.Use_SpKBK_ID_ForPenja)) = 'Y') then
    select array_agg(distinct m.P) into v_penkbk
      from SpKBK k
      cross join lateral (select case when btrim(k.SpKBK_ID_ForPenja) ~ '^[0-9]{1,9}$'
                                      then btrim(k.SpKBK_ID_ForPenja)::integer end as P) m
     where k.SpUNPReestr2_ID = v_reestr and m.P <> k.ID;
  end if;
  for u in
    select distinct n.Subj_ID,
           case when v_bycontract or coalesce(s.UNP_Ar, 'N') = 'Y' then n.Arenda_ID end as Arenda_ID
      from UNachPlat n
      left join UrFiz s on s.ID = n.Subj_ID
     where n.SpUNPReestr_ID = v_reestr and n.SpUNPState_ID in (2, v_state) and n.Dat::date <= v_dat
       and n.Subj_ID is not null
       and (coalesce(v_forsubjid, 0) = 0 or n.Subj_ID = v_forsubjid)
       and (coalesce(v_forarendaid, 0) = 0 or n.Arenda_ID = v_forarendaid)
     order by 1, 2
  loop
    v_prim := ''; v_warn := ''; v_err := ''; v_changed := false; v_lastrow := null; v_lastsum := null;
    for c in
      select distinct case when v_bykbk then n.SpKBK_ID end as KBK, t.ForNach_ID as Class, k.KBK as KBKText
        from UNachPlat n
        join SpUNPType t on t.ID = n.SpUNPType_ID
        left join SpKBK k on k.ID = n.SpKBK_ID and v_bykbk
       where n.SpUNPReestr_ID = v_reestr and n.SpUNPState_ID = 2 and n.Dat::date <= v_dat
         and n.Subj_ID = u.Subj_ID
         and (u.Arenda_ID is null or n.Arenda_ID = u.Arenda_ID)
         and (not v_bykbk or n.Summa <> 0)
         and t.ForNach_ID is not null
       order by 1, 2
    loop
      v_prefix := case when v_bykbk then v_label || ' ' || coalesce(c.KBKText, '') || ' ' else '' end;
      for v_s in select m.marat from (values (false), (true)) m(marat) loop
        select t.ID, t.Name into v_kind, v_kindname
          from SpUNPType t
         where t.SpMainNPType_ID = 20 and t.ForNach_ID = c.Class and (coalesce(t.IsMarat, 'N') = 'Y') = v_s.marat
         order by t.ID limit 1;
        continue when v_kind is null;
        declare
          b record;
        begin
          select * into b from core.SaldoOnDat(v_reestr, u.Subj_ID, u.Arenda_ID, u.Arenda_ID is not null, c.KBK, v_bykbk,
                                               c.Class, v_s.marat, v_kind, v_dat);
          -- the moratorium balance only where the moratorium kind has rows
          continue when v_s.marat and not b.v_hasrows;
          if b.v_hasrows then
            v_expl := SumToStr(b.v_saldo) || ' = C(' || SumToStr(b.v_start) || ') - Н('
                      || SumToStr(b.v_nach) || ') + П(' || SumToStr(b.v_plat) || ')' || E'\r\n'
                      || 'Период расчета - с '
                      || to_char(case when b.v_startdat > date '1900-01-01' then b.v_startdat else b.v_first end,
                                 'DD.MM.YYYY')
                      || ' по ' || to_char(v_dat, 'DD.MM.YYYY');
          else
            v_expl := '0=С(0)-Н(0)+П(0)';
          end if;
          v_write := true;
          for v_old in
            select n.ID, n.Summa, n.IsManual
              from UNachPlat n
             where n.SpUNPReestr_ID = v_reestr and n.SpUNPType_ID = v_kind and n.SpUNPState_ID = v_state
               and n.Dat::date = v_dat and n.Subj_ID = u.Subj_ID
               and n.Arenda_ID is not distinct from u.Arenda_ID
               and (not v_bykbk or n.SpKBK_ID is not distinct from c.KBK)
             order by n.ID
          loop
            if v_old.Summa = b.v_saldo then
              v_prim := SetTextStr(v_prim, v_prefix || 'Оставлено старое значение ' || v_kindname || ' ('
                                   || SumToStr(v_old.Summa) || ' руб.), которое совпадает с рассчитанным');
              v_write := false;
            elsif v_regim = 1 and v_old.IsManual = 'Y' then
              v_err := SetTextStr(v_err, v_prefix || 'В результате приоритета ручного ввода оставлено старое значение '
                                  || v_kindname || '(' || SumToStr(v_old.Summa)
                                  || ' руб., которое не совпадает с рассчитанным (' || SumToStr(b.v_saldo)
                                  || ' руб.)');
              v_write := false;
            elsif v_regim = 1 then
              delete from UNachPlatDocsLink l where l.UNachPlat_ID = v_old.ID;
              delete from UNachPlat n where n.ID = v_old.ID;
              v_prim := SetTextStr(v_prim, v_prefix || 'Удалено старое значение ' || v_kindname || ' ('
                                   || SumToStr(v_old.Summa) || 'руб.)');
            else
              v_err := SetTextStr(v_err, v_prefix
                                  || 'В результате режима игнорирования предыдущего сальдо оставлено старое значение '
                                  || v_kindname || ' (' || SumToStr(v_old.Summa)
                                  || ' руб.), которое не совпадает с рассчитанным (' || SumToStr(b.v_saldo)
                                  || ' руб.)');
              v_write := false;
            end if;
          end loop;
          -- a zero balance of another class on a penalty code is noise there
          if v_write and b.v_saldo = 0 and c.Class <> 12 and c.KBK = any (v_penkbk) then
            v_write := false;
          end if;
          if v_write then
            v_id := gen.GetGenValue('UNachPlat');
            insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpUNPState_ID, UPlatOper_ID, UPlatOper_ID_Last,
                                   SpUNPType_ID, Dat, Summa, SpKBK_ID, Prim, User_ID, ChangeDat, LastAccess)
            values (v_id, v_reestr, u.Subj_ID, u.Arenda_ID, v_state, v_platoper_id, v_platoper_id, v_kind, v_dat,
                    b.v_saldo, c.KBK, v_expl, v_user_id, localtimestamp, localtimestamp);
            v_prim := SetTextStr(v_prim, v_prefix || 'Начислено ' || v_kindname || ' (' || SumToStr(b.v_saldo)
                                 || ' руб.)');
            v_changed := true;
            v_lastrow := v_id;
            v_lastsum := b.v_saldo;
            if c.Class = 11 then
              v_nachap := v_nachap + b.v_saldo;
            elsif c.Class = 12 then
              v_nachpenja := v_nachpenja + b.v_saldo;
            end if;
          end if;
        end;
        v_kind := null;
      end loop;
    end loop;
    v_allwork := v_allwork + 1;
    if v_changed then
      v_allnach := v_allnach + 1;
    end if;
    if v_err <> '' then
      v_allerr := v_allerr + 1;
      v_prim := SetTextStr('ОШИБКИ:' || E'\r\n' || v_err, v_prim);
    elsif v_warn <> '' then
      v_allwarn := v_allwarn + 1;
      v_prim := SetTextStr('ПРЕДУПРЕЖДЕНИЯ:' || E'\r\n' || v_warn, v_prim);
    else
      v_allok := v_allok + 1;
    end if;
    perform core.AddArProtocol(v_platoper_id, u.Arenda_ID, u.Subj_ID, 150, v_lastrow, null, v_lastsum,
                               case when v_changed then 61 else 60 end,
                               case when v_err <> '' then 2 when v_warn <> '' then 1 else 0 end, v_prim);
    v_resstr := v_prim;
  end loop;
end
$$;
