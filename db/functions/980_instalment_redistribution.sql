-- The redistribution of instalment payments: whenever a live row of an instalment contract is written,
-- the contract's history is replayed and each payment split again into penalty, interest and principal
-- in that order, the interest by the days the principal stayed outstanding. The replay only proposes
-- (V_UNachPlat_Temp, private to the connection); the trigger step applies the proposals through the
-- same triggers, whose own instalment step stays quiet while proposals of this connection exist.

create function core.CreditPlatDistribOn() returns boolean
  language sql stable
as $$
  select coalesce((select t.Credit_PlatDistrib from Triggers t order by t.ID desc limit 1), false)
$$;

create function core.CreditProposalTable() returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.v_unachplat_temp') is null then
    create temp table V_UNachPlat_Temp (
      Flag smallint, Session_ID uuid, DoNach boolean,
      ID integer, Arenda_ID integer, Subj_ID integer, SpUNPReestr_ID smallint, SpUNPState_ID smallint,
      UPlatOper_ID integer, UPPJournal_ID integer, SpUNPType_ID smallint, SpPlatDocType_ID smallint,
      PlatNum varchar(64), Dat timestamp, SpPeriod_ID integer, God smallint, Summa numeric(19,2), SpKBK_ID integer,
      IsManual char(1), User_ID integer, ChangeDat timestamp, Prim varchar(8000), LastAccess timestamp,
      Docs_ID integer, DatePlatDoc timestamp, SummaDolg numeric(19,2), SummaProcent numeric(19,2),
      ProcentDay integer, ProcentPrim varchar(8000), Isk_ID integer, UseProcent char(1),
      SPID integer) on commit drop;
  end if;
end
$$;

-- A redistribution is under way while this connection's proposals exist.
create function core.CreditUnderWay() returns boolean
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.v_unachplat_temp') is null then
    return false;
  end if;
  return exists (select 1 from V_UNachPlat_Temp p where p.SPID = pg_backend_pid());
end
$$;

create function core.CreditReestr(v_reestr integer) returns boolean
  language sql stable
as $$
  select v_reestr = 211 or v_reestr = coalesce((select t.SpUNPReestr_ID from SpArDogType t where t.ID = 182), 202)
$$;

-- A main contract of a sale or buy-out kind whose scheme on the date pays by instalments.
create function core.CreditContract(v_arenda_id integer, v_dat timestamp) returns boolean
  language sql stable
as $$
  select exists (select 1 from AllArendaTableView a
                  where a.ID = v_arenda_id and a.ID = a.Main_ID and a.SpArDogType_ID in (162, 182, 169, 189)
                    and exists (select 1 from UNPThreme u join SpUNPThreme t on t.ID = u.SpUNPThreme_ID
                                 where u.Key_ID = a.ID and upper(coalesce(t.IsCredit, 'N')) = 'Y'
                                   and coalesce(u.BegDat, '1900-01-01') <= coalesce(v_dat, '1900-01-01')
                                   and coalesce(u.EndDat, '2079-01-01') >= coalesce(v_dat, '1900-01-01')))
$$;

create function core.CreditSumText(v_sum numeric) returns text
  language sql stable
as $$
  select case when GetConst('DecimalSeparatorComma_Text', 'N') = 'Y' then replace(to_char(round(coalesce(v_sum, 0), 2),
              'FM999999999999990.00'), '.', ',') else to_char(round(coalesce(v_sum, 0), 2), 'FM999999999999990.00') end
$$;

-- The code of a payment document valid on a date.
create function core.CreditDocKBK(v_doc integer, v_d date) returns integer
  language sql stable
as $$
  select k.ID from UppJournal j join SpKBK k on btrim(k.KBK) = btrim(j.KBK)
   where j.ID = v_doc and coalesce(k.BegDat, '1900-01-01')::date <= v_d and coalesce(k.EndDat, '2079-01-01')::date >= v_d
   order by k.ID limit 1
$$;

create function core.CreditPropose(v_flag integer, v_sess uuid, r UNachPlat) returns void
  language plpgsql
as $$
begin
  insert into V_UNachPlat_Temp (Flag, Session_ID, DoNach, ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID,
    UPlatOper_ID, UPPJournal_ID, SpUNPType_ID, SpPlatDocType_ID, PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID,
    IsManual, User_ID, ChangeDat, Prim, LastAccess, Docs_ID, DatePlatDoc, SummaDolg, SummaProcent, ProcentDay,
    ProcentPrim, Isk_ID, UseProcent, SPID)
  values (v_flag, v_sess, v_flag <> 0, r.ID, r.Arenda_ID, r.Subj_ID, r.SpUNPReestr_ID, r.SpUNPState_ID, r.UPlatOper_ID,
    r.UPPJournal_ID, r.SpUNPType_ID, r.SpPlatDocType_ID, r.PlatNum, r.Dat, r.SpPeriod_ID, r.God, r.Summa, r.SpKBK_ID,
    r.IsManual, r.User_ID, r.ChangeDat, r.Prim, r.LastAccess, r.Docs_ID, r.DatePlatDoc, r.SummaDolg, r.SummaProcent,
    r.ProcentDay, r.ProcentPrim, r.Isk_ID, r.UseProcent, pg_backend_pid());
end
$$;

-- A marker of the replay (never applied): principal paid or written off on a date, read by the penalty.
create function core.CreditMarker(v_sess uuid, v_arenda_id integer, v_d date, v_kind integer, v_sum numeric) returns void
  language plpgsql
as $$
begin
  insert into V_UNachPlat_Temp (Flag, Session_ID, DoNach, Arenda_ID, SpUNPType_ID, Dat, Summa, SPID)
  values (0, v_sess, false, v_arenda_id, v_kind, v_d, v_sum, pg_backend_pid());
end
$$;

-- The chronological penalty on the principal accruals (cr_rows) up to a day: each accrual is overdue
-- from its first penalty day as the penalty run counts it; the principal paid or written off in the
-- replay so far (the batch's markers) pays the oldest accruals first and ends their penalty the day
-- before it, or on its day where the scheme counts the payment day.
create function core.CreditPenjaUpTo(v_arenda_id integer, v_buyer integer, v_upto date, v_sess uuid, v_koef integer,
  v_down integer, v_fixed boolean, v_digits integer, v_eq30 boolean) returns numeric
  language plpgsql
as $$
declare
  v_due date[];
  v_rest numeric[];
  v_i integer := 1;
  v_n integer;
  v_amt numeric;
  v_take numeric;
  v_total numeric := 0;
  p record;

begin
  select array_agg(core.CreditPenjaFirst(v_arenda_id, r.SpPeriod_ID, r.God, r.Dat::date) order by r.Dat, r.ID), array_agg(r.Summa order by r.Dat, r.ID)
    into v_due, v_rest
    from cr_rows r where r.SpUNPType_ID = 241 and r.Dat::date <= v_upto and r.Summa > 0;
  v_n := coalesce(array_length(v_due, 1), 0);
  for p in select core.CreditPaidUpTo(v_arenda_id, m.Dat::date) as E, m.Summa from V_UNachPlat_Temp m
            where m.Session_ID = v_sess and m.Flag = 0 and m.SpUNPType_ID in (251, 248, 314) and m.Summa > 0
              and m.Dat::date <= v_upto
            order by m.Dat loop
    v_amt := p.Summa;
    while v_amt > 0 and v_i <= v_n loop
      v_take := least(v_amt, v_rest[v_i]);
      v_total := v_total + core.CreditPenjaPart(v_take, v_due[v_i], least(p.E, v_upto), v_arenda_id, v_buyer, v_koef,
                                                v_down, v_fixed, v_digits, v_eq30);
      v_rest[v_i] := v_rest[v_i] - v_take;
      v_amt := v_amt - v_take;
      if v_rest[v_i] <= 0 then
        v_i := v_i + 1;
      end if;
    end loop;
  end loop;
  while v_i <= v_n loop
    v_total := v_total + core.CreditPenjaPart(v_rest[v_i], v_due[v_i], v_upto, v_arenda_id, v_buyer, v_koef, v_down,
                                              v_fixed, v_digits, v_eq30);
    v_i := v_i + 1;
  end loop;
  return round(v_total, 2);
end
$$;

-- The first penalty day of a principal accrual by the contract's scheme on its date: a work day with
-- StartPenjaWorkDay, the day after with NachPenjaFromNextNachApDay.
create function core.CreditPenjaFirst(v_arenda_id integer, v_period integer, v_god integer, v_dat date) returns date
  language sql stable
as $$
  select UGetFirstDayPenja(v_period, v_god, v_dat, coalesce(t.StartPenjaWorkDay, 'N') = 'Y',
                           coalesce(t.NachPenjaFromNextNachApDay, 'N') = 'Y')
    from (select 1) x left join SpUNPThreme t on t.ID = core.PenjaThreme(v_arenda_id, v_dat)
$$;

-- The last day a payment on a date leaves penalty on what it pays: the day before, or the day itself
-- where the scheme's IncPlatDatForNachPenja counts it.
create function core.CreditPaidUpTo(v_arenda_id integer, v_d date) returns date
  language sql stable
as $$
  select v_d - case when coalesce((select t.IncPlatDatForNachPenja from SpUNPThreme t
                                    where t.ID = core.PenjaThreme(v_arenda_id, v_d)), 'N') = 'Y' then 0 else 1 end
$$;

create function core.CreditPenjaPart(v_debt numeric, v_beg date, v_end date, v_arenda_id integer, v_buyer integer,
  v_koef integer, v_down integer, v_fixed boolean, v_digits integer, v_eq30 boolean) returns numeric
  language plpgsql stable
as $$
begin
  if coalesce(v_debt, 0) <= 0 or v_beg > v_end then
    return 0;
  end if;
  return coalesce((select c.v_penja from CalcPenja(v_debt, v_beg, v_end, v_arenda_id, v_buyer, false, v_koef, v_down,
                                                   v_fixed, v_digits, v_eq30) c), 0);
end
$$;

-- By months an interest row of a payment stands on the next principal accrual and names the payment's
-- date in its text; it belongs to that date, not to the one it stands on.
create function core.CreditForPayment(v_d date) returns text
  language sql immutable
as $$
  select ' (к платежу от ' || to_char(v_d, 'DD.MM.YYYY') || ')'
$$;

create function core.CreditMarkDate(v_text text) returns date
  language sql immutable
as $$
  select to_date(substring(v_text from ' \(к платежу от (\d\d\.\d\d\.\d{4})\)$'), 'DD.MM.YYYY')
$$;

create function core.CreditMarkOf(v_rp boolean, v_text text, v_d date) returns text
  language sql immutable
as $$
  select case when v_rp and core.CreditMarkDate(v_text) = v_d then core.CreditForPayment(v_d) else '' end
$$;

create function core.CreditInterestOf(v_rp boolean, v_dat timestamp, v_text text, v_d date) returns boolean
  language sql immutable
as $$
  select case when v_rp then coalesce(core.CreditMarkDate(v_text) = v_d, v_dat::date = v_d) else v_dat::date = v_d end
$$;

-- The redistribution of one contract: its history replayed from the oldest date, and the rows that
-- differ from the replay proposed under the batch id. An error of the contract's data proposes nothing.
create function public.LAutoPlatDog_CreditPereRaspredelenie2(v_arenda_id integer, v_dat timestamp,
  inout v_session_id uuid, inout v_errstr text default '')
  language plpgsql
as $$
declare
  v_pe boolean := GetConst('Credit_UseRepaymentPE', 'N') = 'Y';
  v_astra boolean := GetConst('Credit_UseRegimAstra', 'N') = 'Y';
  v_rp boolean := GetConst('Credit_RegimProcent', 'N') = 'Y';
  v_eq30 boolean := GetConst('Equal_Parts', '0') = '1';
  v_vgd integer := coalesce(nullif(btrim(GetConst('Credit_RegimVGD', '0')), '')::integer, 0);
  v_digits integer := coalesce(nullif(btrim(GetConst('Round_St_Pen', '10')), '')::integer, 10);
  v_today date := current_date;
  c AllArendaTableView;
  pr record;
  v_reestr integer;
  v_kbk integer;
  v_ikbk integer;
  v_koef integer;
  v_down integer;
  v_fixed boolean;
  v_send date;
  v_first241 date;
  v_first242 date;
  v_shown numeric;
  v_ndat date;
  v_count boolean;
  v_nopenja boolean;
  v_start date;
  v_istart date;
  v_fpdat date;
  v_stop date;
  v_last date;
  v_ppy integer;
  v_rate numeric;
  v_out numeric;
  v_accrued numeric := 0;
  v_iowed numeric := 0;
  v_icur numeric := 0;
  v_idays integer := 0;
  v_itext text := '';
  v_paccr numeric := 0;
  v_powed numeric := 0;
  v_pen numeric;
  d record;
  g record;
  v_calc record;
  v_haspay boolean;
  v_hasdocs boolean;
  v_rest numeric;
  v_part numeric;
  v_over numeric;
  v_dockbk integer;
  v_kind integer;
  v_row UNachPlat;
  v_tpl UNachPlat;
  v_cnt integer;
  v_text text;
begin
  v_errstr := coalesce(v_errstr, '');
  v_session_id := coalesce(v_session_id, gen_random_uuid());
  perform core.CreditProposalTable();
  select * into c from AllArendaTableView a where a.ID = v_arenda_id limit 1;
  select * into pr from core.CreditPrepare(v_arenda_id, true) x;
  v_rate := (select r.v_rate from core.CreditRate(v_arenda_id, pr.v_ratedat, true) r);
  v_reestr := c.SpUNPReestr_ID;
  v_kbk := c.SpKBK_ID;
  v_ikbk := core.KindKBK(242, v_kbk);
  v_nopenja := upper(coalesce(c.NoPenja, 'N')) = 'Y';
  select coalesce(r.SpKoef_ID, 50), coalesce(nullif(r.Down, 0), 300), upper(coalesce(r.FixStavkaOnRDat, 'N')) = 'Y'
    into v_koef, v_down, v_fixed
    from SpUNPReestr r where r.ID = v_reestr;
  v_koef := coalesce(v_koef, 50);
  v_down := coalesce(v_down, 300);
  v_fixed := coalesce(v_fixed, false);
  v_start := pr.v_start + coalesce(nullif(btrim(GetConst('Credit_AddDaysToStart', '0')), '')::integer, 0);
  if GetConst('Credit_Use_R_ManualStartDat', 'N') = 'Y' and c.R_ManualStartDat is not null then
    v_start := c.R_ManualStartDat::date;
  end if;
  v_fpdat := coalesce(c.R_FirstPayDat::date,
                      v_start + coalesce(nullif(btrim(GetConst('Credit_AddDaysForFirstPlat', '0')), '')::integer, 0));
  v_istart := case when GetConst('Credit_PrcntFromFirstPay', 'N') = 'Y' then v_fpdat else v_start end;
  v_ppy := coalesce((select count(*) from SpPeriod p join SpUNPThreme t on t.SpPeriodType_ID = p.SpPeriodType_ID
                      where t.ID = core.PenjaThreme(v_arenda_id, v_dat::date)), 0)::integer;
  v_stop := (select max(x.Dat)::date from Dates x join SpDateName n on n.ID = x.SpDateName_ID
              where x.Key_ID = v_arenda_id and n.WorkName = 'Credit_StopProcentDat');

  if to_regclass('pg_temp.cr_rows') is null then
    create temp table cr_rows (like UNachPlat) on commit drop;
  end if;
  truncate cr_rows;
  insert into cr_rows
  select n.* from UNachPlat n
   where n.Arenda_ID = v_arenda_id and n.SpUNPState_ID = 2
     and n.SpUNPType_ID in (241, 242, 243, 248, 249, 250, 251, 252, 253, 257, 314)
     and not (n.SpUNPType_ID in (250, 251, 252) and n.Summa < 0);

  v_out := (select sum(r.Summa) from cr_rows r where r.SpUNPType_ID = 241);
  if v_rp then
    v_out := v_out - coalesce((select sum(r.Summa) from cr_rows r
                                where r.SpUNPType_ID in (248, 250, 251) and r.Dat::date < v_start), 0);
  end if;
  if v_out is null then
    v_errstr := SetTextStr(v_errstr, 'Ошибка. В договоре ' || coalesce(c.DogNum, v_arenda_id::text)
                                     || ' нет начислений для погашения долга (рассрочка)');
  end if;
  if v_rate is null then
    v_errstr := SetTextStr(v_errstr, 'Ошибка. Не найдено значения ставки рефинансирования.');
  end if;
  v_last := (select max(r.Dat)::date from cr_rows r
              where r.SpUNPType_ID in (248, 250, 251, 252, 253, 314)
                and not (r.SpUNPType_ID in (250, 251, 252, 253, 314) and r.Summa < 0));
  if v_last is null then
    v_errstr := SetTextStr(v_errstr, 'В договоре нет оплат.');
  end if;
  if v_errstr <> '' then
    return;
  end if;
  v_first241 := (select min(r.Dat)::date from cr_rows r where r.SpUNPType_ID = 241);
  v_first242 := (select min(r.Dat)::date from cr_rows r where r.SpUNPType_ID = 242 and r.Summa > 0);

  for d in select r.Dat::date as D from cr_rows r group by r.Dat::date order by 1 loop
    v_haspay := exists (select 1 from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID in (250, 251, 252, 253, 314));
    v_accrued := v_accrued + coalesce((select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 241), 0);
    -- the interest of the stretch up to a date that pays, writes off or lies after the last payment; in
    -- the monthly mode up to every date. By months (Credit_RegimProcent) every stretch ends the day before
    -- its date's month, but none is counted up to a first payment made before any principal fell due,
    -- nor one ending two months or more before the month of the first interest accrual; the calculator
    -- reads the batch's principal payments (day-count mode 22) and gives the principal left.
    v_send := case when v_rp then date_trunc('month', d.D)::date - 1 else d.D end;
    v_count := case when v_rp then not (coalesce(v_fpdat < v_first241 and d.D <= v_fpdat, false)
                                        or coalesce(date_trunc('month', v_send)
                                                      <= date_trunc('month', v_first242) - interval '2 months', false))
                    else v_astra or v_haspay or d.D > v_last
                         or exists (select 1 from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 248) end;
    if v_count then
      select * into v_calc from aAutoNachCP_CalcProcent(v_arenda_id, v_vgd, v_istart, v_send, v_out, v_rate, v_ppy, 0, 0, '',
                                                        0, v_stop, case when v_rp then v_session_id end) q;
      if coalesce(v_calc.v_procentdays, 0) > 0 then
        v_icur := v_icur + v_calc.v_procentsum;
        v_iowed := v_iowed + v_calc.v_procentsum;
        v_idays := v_idays + v_calc.v_procentdays;
        v_itext := concat_ws(E'\r\n', nullif(v_itext, ''), nullif(v_calc.v_procentsumprim, ''));
      end if;
      if v_rp then
        if v_send >= v_istart then
          v_out := v_calc.v_ostdolgsum;
        end if;
        v_istart := greatest(v_istart, v_send + 1);
      else
        v_istart := greatest(v_istart, d.D);
      end if;
    end if;
    -- write-offs
    if not v_astra and not v_rp then
      v_out := greatest(v_out - coalesce((select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 248), 0), 0);
    end if;
    v_iowed := v_iowed - coalesce((select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 249), 0);
    v_powed := v_powed - coalesce((select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 257), 0);
    for v_kind in select distinct r.SpUNPType_ID from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID in (248, 249, 314) loop
      perform core.CreditMarker(v_session_id, v_arenda_id, d.D, v_kind,
        (select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = v_kind));
    end loop;

    if d.D > v_last then
      if d.D >= v_today then
        v_out := greatest(v_out - coalesce((select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 241), 0), 0);
      end if;
      select r.* into v_row from cr_rows r
       where r.SpUNPType_ID = 242 and core.CreditInterestOf(v_rp, r.Dat, r.ProcentPrim, d.D) order by r.ID limit 1;
      if v_row.ID is not null then
        perform core.CreditChangeInterest(v_session_id, v_row, v_icur, core.CreditInterestSumma(v_astra, v_accrued, v_icur), v_idays,
          v_itext);
        v_icur := 0; v_idays := 0; v_itext := '';
        for v_row in select r.* from cr_rows r
                      where v_rp and r.SpUNPType_ID = 242 and core.CreditInterestOf(v_rp, r.Dat, r.ProcentPrim, d.D)
                        and r.ID <> v_row.ID loop
          perform core.CreditPropose(1, v_session_id, v_row);
        end loop;
      end if;
      if v_pe and not v_nopenja and exists (select 1 from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID in (243, 257)) then
        v_pen := core.CreditPenjaUpTo(v_arenda_id, pr.v_buyer, d.D, v_session_id, v_koef, v_down, v_fixed, v_digits, v_eq30) - v_paccr;
        perform core.CreditSetPenja(v_session_id, d.D, v_pen, c, pr.v_buyer, v_kbk);
        v_paccr := v_paccr + greatest(v_pen, 0);
        v_powed := v_powed + greatest(v_pen, 0);
      end if;
      continue;
    end if;

    if v_haspay then
      if v_pe and not v_nopenja then
        v_pen := core.CreditPenjaUpTo(v_arenda_id, pr.v_buyer, core.CreditPaidUpTo(v_arenda_id, d.D), v_session_id, v_koef,
                                      v_down, v_fixed, v_digits, v_eq30) - v_paccr;
        perform core.CreditSetPenja(v_session_id, d.D, v_pen, c, pr.v_buyer, v_kbk);
        v_paccr := v_paccr + greatest(v_pen, 0);
        v_powed := v_powed + greatest(v_pen, 0);
      end if;
      -- the payments of the date by document, rows without a document first
      for g in select r.UPPJournal_ID as Doc, sum(r.Summa) as Amount, min(r.ID) as FirstID from cr_rows r
                where r.Dat::date = d.D and (r.SpUNPType_ID in (250, 251, 252) or (v_pe and r.SpUNPType_ID = 253))
                group by r.UPPJournal_ID order by r.UPPJournal_ID nulls first loop
        select r.* into v_tpl from cr_rows r where r.ID = g.FirstID;
        for v_row in select r.* from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 250
                                                 and r.UPPJournal_ID is not distinct from g.Doc loop
          perform core.CreditPropose(1, v_session_id, v_row);
        end loop;
        v_rest := g.Amount;
        v_dockbk := core.CreditDocKBK(g.Doc, d.D);
        foreach v_kind in array array[253, 252, 251] loop
          continue when v_kind = 253 and not v_pe;
          if v_kind = 253 then
            v_part := least(v_rest, greatest(v_powed, 0));
            v_powed := v_powed - v_part;
          elsif v_kind = 252 then
            v_part := case when v_iowed <= 0 then 0
                           when v_ikbk is not distinct from v_kbk then least(v_rest, v_iowed)
                           when v_dockbk is not distinct from v_ikbk then v_rest
                           else 0 end;
            v_iowed := v_iowed - v_part;
          else
            v_part := case when v_ikbk is not distinct from v_kbk or v_kbk is not distinct from v_dockbk then v_rest else 0 end;
            -- by months the principal falls only as the calculator counts it; the text shows what is left
            -- after the payments it has not counted yet
            v_shown := case when v_rp then greatest(v_out - coalesce((select sum(m.Summa) from V_UNachPlat_Temp m
                                                                     where m.Session_ID = v_session_id and m.Flag = 0
                                                                       and m.SpUNPType_ID in (251, 248)
                                                                       and m.Dat::date >= v_istart), 0), 0)
                            else v_out end;
            v_over := greatest(v_part - v_shown, 0);
            v_shown := greatest(v_shown - v_part, 0);
            if not v_rp then
              v_out := v_shown;
            end if;
          end if;
          v_part := greatest(v_part, 0);
          v_rest := v_rest - v_part;
          if v_kind = 251 and v_part > 0 then
            perform core.CreditMarker(v_session_id, v_arenda_id, d.D, 251, v_part);
          end if;
          select count(*) into v_cnt from cr_rows r
           where r.Dat::date = d.D and r.SpUNPType_ID = v_kind and r.UPPJournal_ID is not distinct from g.Doc;
          v_text := case when v_kind = 251 then 'Остаток основного платежа: ' || core.CreditSumText(v_shown) || 'р.' end;
          if v_part > 0 and v_cnt = 1 then
            select r.* into v_row from cr_rows r
             where r.Dat::date = d.D and r.SpUNPType_ID = v_kind and r.UPPJournal_ID is not distinct from g.Doc;
            if v_row.Summa <> v_part then
              v_row.Summa := v_part;
              v_row.SummaDolg := case when v_kind = 251 then v_part else 0 end;
              v_row.SummaProcent := case when v_kind = 252 then v_part else 0 end;
              if v_kind = 251 then
                v_row.ProcentPrim := v_text || case when v_over > 0 then E'\r\nПереплата: ' || core.CreditSumText(v_over) || 'р.'
                                                    else '' end;
              end if;
              v_row.ChangeDat := now(); v_row.LastAccess := now();
              perform core.CreditPropose(3, v_session_id, v_row);
            end if;
          else
            for v_row in select r.* from cr_rows r
                          where r.Dat::date = d.D and r.SpUNPType_ID = v_kind and r.UPPJournal_ID is not distinct from g.Doc loop
              perform core.CreditPropose(1, v_session_id, v_row);
            end loop;
            if v_part > 0 then
              v_row := v_tpl;
              v_row.ID := gen.GetGenValue('UNachPlat');
              v_row.Subj_ID := pr.v_buyer; v_row.SpUNPReestr_ID := v_reestr; v_row.SpUNPState_ID := 2;
              v_row.SpUNPType_ID := v_kind; v_row.Dat := d.D; v_row.God := extract(year from d.D);
              v_row.SpPeriod_ID := null; v_row.Summa := v_part; v_row.IsManual := 'Y'; v_row.User_ID := 1;
              v_row.ChangeDat := now(); v_row.LastAccess := now();
              v_row.SpKBK_ID := case when v_kind = 252 then v_ikbk else v_kbk end;
              v_row.SummaDolg := case when v_kind = 251 then v_part else 0 end;
              v_row.SummaProcent := case when v_kind = 252 then v_part else 0 end;
              v_row.ProcentPrim := v_text; v_row.ProcentDay := null;
              perform core.CreditPropose(2, v_session_id, v_row);
            end if;
          end if;
        end loop;
      end loop;
      -- principal paid by court decision
      v_out := greatest(v_out - coalesce((select sum(r.Summa) from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 314), 0), 0);
    end if;

    -- the interest accrual of the date; by months a payment's interest row stands on the next principal
    -- accrual after the first payment and names the payment
    if v_haspay or exists (select 1 from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID = 248) then
      select r.* into v_row from cr_rows r
       where r.SpUNPType_ID = 242 and core.CreditInterestOf(v_rp, r.Dat, r.ProcentPrim, d.D) order by r.ID limit 1;
      if v_row.ID is not null then
        perform core.CreditChangeInterest(v_session_id, v_row, v_icur, core.CreditInterestSumma(v_astra, v_accrued, v_icur), v_idays,
          v_itext || core.CreditMarkOf(v_rp, v_row.ProcentPrim, d.D));
        for v_row in select r.* from cr_rows r
                      where r.SpUNPType_ID = 242 and core.CreditInterestOf(v_rp, r.Dat, r.ProcentPrim, d.D)
                        and r.ID <> v_row.ID loop
          perform core.CreditPropose(1, v_session_id, v_row);
        end loop;
      elsif v_icur > 0 then
        v_ndat := case when v_rp then coalesce((select min(r.Dat)::date from cr_rows r
                                                 where r.SpUNPType_ID = 241 and r.Dat::date > d.D and r.Dat::date > v_fpdat),
                                               d.D)
                       else d.D end;
        v_row := null;
        v_row.ID := gen.GetGenValue('UNachPlat');
        v_row.Arenda_ID := v_arenda_id; v_row.Subj_ID := pr.v_buyer; v_row.SpUNPReestr_ID := v_reestr;
        v_row.SpUNPState_ID := 2; v_row.SpUNPType_ID := 242; v_row.Dat := v_ndat; v_row.God := extract(year from v_ndat);
        v_row.Summa := core.CreditInterestSumma(v_astra, v_accrued, v_icur); v_row.SpKBK_ID := v_ikbk; v_row.IsManual := 'Y'; v_row.User_ID := 1;
        v_row.ChangeDat := now(); v_row.LastAccess := now(); v_row.SummaDolg := 0; v_row.SummaProcent := v_icur;
        v_row.ProcentDay := v_idays;
        v_row.ProcentPrim := v_itext || case when v_rp then core.CreditForPayment(d.D) else '' end;
        perform core.CreditPropose(2, v_session_id, v_row);
      end if;
      v_icur := 0; v_idays := 0; v_itext := '';
    else
      -- an interest row on a date without payment waits: its interest stays owed for the next date; in the
      -- monthly mode and by months it takes the interest up to its date
      select r.* into v_row from cr_rows r
       where r.SpUNPType_ID = 242 and core.CreditInterestOf(v_rp, r.Dat, r.ProcentPrim, d.D) order by r.ID limit 1;
      if (v_astra or v_rp) and v_row.ID is not null then
        perform core.CreditChangeInterest(v_session_id, v_row, v_icur, core.CreditInterestSumma(v_astra, v_accrued, v_icur),
                                          v_idays, v_itext || core.CreditMarkOf(v_rp, v_row.ProcentPrim, d.D));
        v_icur := 0; v_idays := 0; v_itext := '';
      end if;
      for v_row in select r.* from cr_rows r
                    where r.SpUNPType_ID = 242 and core.CreditInterestOf(v_rp, r.Dat, r.ProcentPrim, d.D)
                      and (not (v_astra or v_rp) or r.ID <> v_row.ID) loop
        perform core.CreditPropose(1, v_session_id, v_row);
      end loop;
      if v_pe and not v_nopenja and exists (select 1 from cr_rows r where r.Dat::date = d.D and r.SpUNPType_ID in (243, 257)) then
        v_pen := core.CreditPenjaUpTo(v_arenda_id, pr.v_buyer, d.D, v_session_id, v_koef, v_down, v_fixed, v_digits, v_eq30) - v_paccr;
        perform core.CreditSetPenja(v_session_id, d.D, v_pen, c, pr.v_buyer, v_kbk);
        v_paccr := v_paccr + greatest(v_pen, 0);
        v_powed := v_powed + greatest(v_pen, 0);
      end if;
    end if;
  end loop;

  if v_rp then
    -- an interest row of a payment that is gone goes with it
    for v_row in select r.* from cr_rows r
                  where r.SpUNPType_ID = 242 and core.CreditMarkDate(r.ProcentPrim) is not null
                    and not exists (select 1 from cr_rows x
                                     where x.Dat::date = core.CreditMarkDate(r.ProcentPrim)
                                       and x.SpUNPType_ID in (248, 250, 251, 252, 253, 314)) loop
      perform core.CreditPropose(1, v_session_id, v_row);
    end loop;
    -- an interest row left at nothing beside one of the same date with a sum is not kept
    delete from V_UNachPlat_Temp p
     where p.Session_ID = v_session_id and p.Flag = 2 and p.SpUNPType_ID = 242 and coalesce(p.Summa, 0) = 0
       and exists (select 1 from V_UNachPlat_Temp q
                    where q.Session_ID = v_session_id and q.Flag in (2, 3) and q.SpUNPType_ID = 242
                      and q.Dat::date = p.Dat::date and coalesce(q.Summa, 0) <> 0);
    update V_UNachPlat_Temp p set Flag = 1
     where p.Session_ID = v_session_id and p.Flag = 3 and p.SpUNPType_ID = 242 and coalesce(p.Summa, 0) = 0
       and exists (select 1 from V_UNachPlat_Temp q
                    where q.Session_ID = v_session_id and q.Flag in (2, 3) and q.SpUNPType_ID = 242
                      and q.Dat::date = p.Dat::date and coalesce(q.Summa, 0) <> 0);
  end if;
end
$$;

-- The sum of an interest row: its interest; in the monthly mode nothing while no principal has fallen due.
create function core.CreditInterestSumma(v_astra boolean, v_accrued numeric, v_interest numeric) returns numeric
  language sql immutable
as $$
  select case when v_astra and coalesce(v_accrued, 0) = 0 then 0 else v_interest end
$$;

-- An interest row takes the current interest with its arithmetic (proposed only when it differs).
create function core.CreditChangeInterest(v_sess uuid, r UNachPlat, v_sum numeric, v_summa numeric, v_days integer,
  v_text text) returns void
  language plpgsql
as $$
begin
  if r.Summa is distinct from v_summa or r.SummaProcent is distinct from v_sum
     or coalesce(r.ProcentPrim, '') <> coalesce(v_text, '') then
    r.Summa := v_summa; r.SummaProcent := v_sum; r.SummaDolg := 0; r.ProcentDay := v_days; r.ProcentPrim := v_text;
    r.ChangeDat := now(); r.LastAccess := now();
    perform core.CreditPropose(3, v_sess, r);
  end if;
end
$$;

-- The penalty row of a date: the first one changed, a new one added, or the date's rows removed when
-- no penalty is left.
create function core.CreditSetPenja(v_sess uuid, v_d date, v_pen numeric, c AllArendaTableView, v_buyer integer,
  v_kbk integer) returns void
  language plpgsql
as $$
declare
  r UNachPlat;
  v_first integer;
begin
  select min(x.ID) into v_first from cr_rows x where x.Dat::date = v_d and x.SpUNPType_ID = 243;
  for r in select x.* from cr_rows x where x.Dat::date = v_d and x.SpUNPType_ID = 243
                                         and (v_pen <= 0 or x.ID <> v_first) loop
    perform core.CreditPropose(1, v_sess, r);
  end loop;
  if v_pen <= 0 then
    return;
  end if;
  if v_first is not null then
    select x.* into r from cr_rows x where x.ID = v_first;
    if r.Summa <> v_pen then
      r.Summa := v_pen; r.ChangeDat := now(); r.LastAccess := now();
      perform core.CreditPropose(3, v_sess, r);
    end if;
  else
    r := null;
    r.ID := gen.GetGenValue('UNachPlat');
    r.Arenda_ID := c.ID; r.Subj_ID := v_buyer; r.SpUNPReestr_ID := c.SpUNPReestr_ID; r.SpUNPState_ID := 2;
    r.SpUNPType_ID := 243; r.Dat := v_d; r.God := extract(year from v_d); r.Summa := v_pen;
    r.SpKBK_ID := core.KindKBK(243, v_kbk); r.IsManual := 'Y'; r.User_ID := 1; r.ChangeDat := now(); r.LastAccess := now();
    r.SummaDolg := 0; r.SummaProcent := 0;
    perform core.CreditPropose(2, v_sess, r);
  end if;
end
$$;

-- A run's proposals written into UNachPlat through its triggers. On the delete path a removed row loses
-- its open-period postings and goes only when none is left; elsewhere it goes to the archive state.
create function core.CreditApply(v_sess uuid, v_delete boolean) returns void
  language plpgsql
as $$
declare
  v_ids integer[];
begin
  select array_agg(distinct p.ID) into v_ids from V_UNachPlat_Temp p
   where p.Session_ID = v_sess and p.DoNach and p.Flag = 1;
  if v_ids is not null then
    if v_delete then
      delete from buhTrans b
       where b.Key_ID = any (v_ids)
         and b.Dat > coalesce((select max(k.Dat) from BuhBlock k where k.SpKBK_ID = b.SpKBK_ID and coalesce(k.IsDel, 'N') <> 'Y'),
                              '1900-01-01');
      delete from UNachPlat n where n.ID = any (v_ids) and not exists (select 1 from buhTrans b where b.Key_ID = n.ID);
    end if;
    update UNachPlat n set SpUNPState_ID = 3, ChangeDat = now() where n.ID = any (v_ids) and n.SpUNPState_ID <> 3;
  end if;
  insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPReestr_ID, SpUNPState_ID, UPlatOper_ID, UPPJournal_ID, SpUNPType_ID,
    SpPlatDocType_ID, PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, Prim, LastAccess,
    Docs_ID, DatePlatDoc, SummaDolg, SummaProcent, ProcentDay, ProcentPrim, Isk_ID, UseProcent)
  select p.ID, p.Arenda_ID, p.Subj_ID, p.SpUNPReestr_ID, p.SpUNPState_ID, p.UPlatOper_ID, p.UPPJournal_ID, p.SpUNPType_ID,
         p.SpPlatDocType_ID, p.PlatNum, p.Dat, p.SpPeriod_ID, p.God, p.Summa, p.SpKBK_ID, p.IsManual, p.User_ID, p.ChangeDat,
         p.Prim, p.LastAccess, p.Docs_ID, p.DatePlatDoc, p.SummaDolg, p.SummaProcent, p.ProcentDay, p.ProcentPrim, p.Isk_ID,
         p.UseProcent
    from V_UNachPlat_Temp p
   where p.Session_ID = v_sess and p.DoNach and p.Flag = 2 and not exists (select 1 from UNachPlat n where n.ID = p.ID);
  update UNachPlat n
     set Arenda_ID = p.Arenda_ID, Subj_ID = p.Subj_ID, SpUNPReestr_ID = p.SpUNPReestr_ID, SpUNPState_ID = p.SpUNPState_ID,
         UPlatOper_ID = p.UPlatOper_ID, UPPJournal_ID = p.UPPJournal_ID, SpUNPType_ID = p.SpUNPType_ID,
         SpPlatDocType_ID = p.SpPlatDocType_ID, PlatNum = p.PlatNum, Dat = p.Dat, SpPeriod_ID = p.SpPeriod_ID, God = p.God,
         Summa = p.Summa, SpKBK_ID = p.SpKBK_ID, IsManual = p.IsManual, User_ID = p.User_ID, ChangeDat = p.ChangeDat,
         Prim = p.Prim, LastAccess = p.LastAccess, Docs_ID = p.Docs_ID, DatePlatDoc = p.DatePlatDoc,
         SummaDolg = p.SummaDolg, SummaProcent = p.SummaProcent, ProcentDay = p.ProcentDay, ProcentPrim = p.ProcentPrim,
         Isk_ID = p.Isk_ID, UseProcent = p.UseProcent
    from V_UNachPlat_Temp p
   where p.Session_ID = v_sess and p.DoNach and p.Flag = 3 and p.ID = n.ID;
  delete from V_UNachPlat_Temp p where p.Session_ID = v_sess;
end
$$;

-- The runs of a step, one contract from its date each, in the order given; a run whose replay failed
-- applies nothing and the others go on.
create function core.CreditRuns(v_contracts integer[], v_dates timestamp[], v_delete boolean) returns void
  language plpgsql
as $$
declare
  v_i integer;
  v_sess uuid;
  v_err text;
begin
  perform core.CreditProposalTable();
  for v_i in 1 .. coalesce(array_length(v_contracts, 1), 0) loop
    v_sess := null;
    v_err := '';
    select x.v_session_id, x.v_errstr into v_sess, v_err
      from LAutoPlatDog_CreditPereRaspredelenie2(v_contracts[v_i], v_dates[v_i], v_sess, v_err) x;
    if coalesce(v_err, '') = '' then
      perform core.CreditApply(v_sess, v_delete);
    else
      delete from V_UNachPlat_Temp p where p.Session_ID = v_sess;
    end if;
  end loop;
  delete from V_UNachPlat_Temp p where p.SPID = pg_backend_pid();
end
$$;

-- The instalment step of an insert statement: the contracts of the inserted live payment, accrual and
-- write-off rows. The statement's rows are set aside while the runs write theirs, which their own
-- statements process.
create function public.UNachPlat_Ins_Credit_PlatDistrib(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
declare
  v_contracts integer[];
  v_dates timestamp[];
  v_kept UNachPlat[];
begin
  v_resstr := 'Процедура UNachPlat_Ins_Credit_PlatDistrib успешно выполнена';
  if not v_run or not core.CreditPlatDistribOn() or core.CreditUnderWay()
     or to_regclass('pg_temp.inserted_unachplat') is null then
    return;
  end if;
  select array_agg(x.Arenda_ID order by x.Arenda_ID), array_agg(x.D order by x.Arenda_ID) into v_contracts, v_dates
    from (select i.Arenda_ID, min(i.Dat) as D from INSERTED_UnachPlat i
           where i.SpUNPState_ID = 2 and core.CreditReestr(i.SpUNPReestr_ID)
             and i.SpUNPType_ID in (241, 242, 248, 249, 250, 251, 252, 253, 257, 314)
             and core.CreditContract(i.Arenda_ID, i.Dat)
           group by i.Arenda_ID) x;
  if v_contracts is null then
    return;
  end if;
  v_kept := array(select row(i.*)::UNachPlat from INSERTED_UnachPlat i);
  delete from INSERTED_UnachPlat;
  perform core.CreditRuns(v_contracts, v_dates, false);
  insert into INSERTED_UnachPlat select (unnest(v_kept)).*;
end
$$;

-- The instalment step of an update statement: per pair of new and old contract, a run of the old
-- contract from its old date first where the contract, date or state changed, then the new one. A side
-- is run when it is an instalment contract itself, so a payment moved onto or off such a contract is
-- split again there.
create function public.UNachPlat_Upd_Credit_PlatDistrib(v_run boolean, inout v_resstr text) returns text
  language plpgsql
as $$
declare
  v_contracts integer[] := '{}';
  v_dates timestamp[] := '{}';
  p record;
begin
  v_resstr := 'Процедура UNachPlat_Upd_Credit_PlatDistrib успешно выполнена';
  if not v_run or not core.CreditPlatDistribOn() or core.CreditUnderWay()
     or to_regclass('pg_temp.inserted_unachplat_upd') is null or to_regclass('pg_temp.deleted_unachplat_upd') is null then
    return;
  end if;
  for p in select n.Arenda_ID as NewID, o.Arenda_ID as OldID, min(n.Dat) as NewDat, min(n.SpUNPState_ID) as NewState,
                  min(o.Dat) as OldDat, min(o.SpUNPState_ID) as OldState,
                  bool_or(core.CreditContract(n.Arenda_ID, n.Dat)) as NewCredit,
                  bool_or(coalesce(o.Arenda_ID, 0) >= 0 and core.CreditContract(o.Arenda_ID, n.Dat)) as OldCredit
             from INSERTED_UnachPlat_Upd n join DELETED_UnachPlat_Upd o on o.ID = n.ID
            where (core.CreditReestr(n.SpUNPReestr_ID) or core.CreditReestr(o.SpUNPReestr_ID))
              and (n.SpUNPState_ID = 2 or o.SpUNPState_ID = 2)
              and (n.SpUNPType_ID in (241, 242, 248, 249, 250, 251, 252, 253, 257, 314)
                   or o.SpUNPType_ID in (241, 242, 248, 249, 250, 251, 252, 253, 257, 314))
            group by n.Arenda_ID, o.Arenda_ID
            order by n.Arenda_ID, o.Arenda_ID loop
    if p.OldCredit and (p.OldID is distinct from p.NewID or p.OldDat is distinct from p.NewDat
                        or p.OldState is distinct from p.NewState or not p.NewCredit) then
      v_contracts := v_contracts || p.OldID;
      v_dates := v_dates || p.OldDat;
    end if;
    if p.NewCredit then
      v_contracts := v_contracts || p.NewID;
      v_dates := v_dates || p.NewDat;
    end if;
  end loop;
  if coalesce(array_length(v_contracts, 1), 0) = 0 then
    return;
  end if;
  if to_regclass('pg_temp.cr_kept_new') is null then
    create temp table cr_kept_new (like INSERTED_UnachPlat_Upd) on commit drop;
    create temp table cr_kept_old (like DELETED_UnachPlat_Upd) on commit drop;
  end if;
  truncate cr_kept_new;
  truncate cr_kept_old;
  insert into cr_kept_new select * from INSERTED_UnachPlat_Upd;
  insert into cr_kept_old select * from DELETED_UnachPlat_Upd;
  delete from INSERTED_UnachPlat_Upd;
  delete from DELETED_UnachPlat_Upd;
  perform core.CreditRuns(v_contracts, v_dates, false);
  insert into INSERTED_UnachPlat_Upd select * from cr_kept_new;
  insert into DELETED_UnachPlat_Upd select * from cr_kept_old;
end
$$;

-- The contracts of deleted live rows, in the order of their keys, each from its earliest date.
create function core.CreditDeletedRuns(out v_contracts integer[], out v_dates timestamp[])
  language plpgsql
as $$
begin
  select array_agg(x.Arenda_ID order by x.Arenda_ID), array_agg(x.D order by x.Arenda_ID) into v_contracts, v_dates
    from (select d.Arenda_ID, min(d.Dat) as D from DELETED_UnachPlat d
           where d.SpUNPState_ID = 2 and coalesce(d.Arenda_ID, 0) >= 0 and core.CreditReestr(d.SpUNPReestr_ID)
             and core.CreditContract(d.Arenda_ID, d.Dat)
           group by d.Arenda_ID) x;
end
$$;
