-- The totals of accruals and payments the cards, the totals columns and the server's debt members read:
-- the debt on a date, accruals and payments of a period, the planned rent. A register, KBK or line (the
-- type's ForNach_ID) of 0 or null means any; subject -100 means the rows without a subject.

-- The rows of a contract, else of a subject (-100: the rows without a subject), else all rows, each
-- branch on its own index: the callers' plans are generic, and a filter that chooses its column by an
-- argument reads the whole table. The callers keep their own filters; this only narrows the read.
create function core.UNPRowsOf(v_arenda integer, v_subj integer) returns setof UNachPlat
  language sql stable
as $$
  select n.* from UNachPlat n where v_arenda <> 0 and n.Arenda_ID = v_arenda
  union all
  select n.* from UNachPlat n where v_arenda = 0 and v_subj not in (0, -100) and n.Subj_ID = v_subj
  union all
  select n.* from UNachPlat n where v_arenda = 0 and v_subj = -100 and n.Subj_ID is null
  union all
  select n.* from UNachPlat n where v_arenda = 0 and v_subj = 0
$$;

-- The balance of the rows of one subject and/or contract. AMode: 'C' per contract, 'S' per subject,
-- 'R' per subject in a register that keeps its operations per contract, 'CS' per contract and subject.
-- A balance row (kind 20) resets its line: the rows of that line dated before its latest balance row
-- on or before the date are left out. AFI: the variant of the financial sanctions (states 2 and 4, the
-- line filter also takes the type itself, null subject, contract and KBK compared as 0).
-- The balances of several lines (v_kinds, each as v_kind above) in one read of the rows, in their order:
-- a row joins every requested line it belongs to and each line keeps its own resets.
create function core.UNPBalances(v_mode text, v_fi boolean, v_reestr integer, v_subj integer, v_arenda integer,
                                 v_dat date, v_kbk integer, v_kinds integer[]) returns numeric[]
  language sql stable
as $$
  with k as (
    select coalesce(u.Kind, 0) as Kind, u.Pos from unnest(v_kinds) with ordinality as u(Kind, Pos)
  )
  , r as (
    select k.Pos, n.Dat::date as Dat, n.Summa, t.SpMainNPType_ID as MainKind, n.SpUNPReestr_ID as Reestr,
           t.ForNach_ID as Line, case when v_fi then coalesce(n.Subj_ID, 0) else n.Subj_ID end as Subj,
           case when v_fi then coalesce(n.Arenda_ID, 0) else n.Arenda_ID end as Arenda,
           case when v_fi then coalesce(n.SpKBK_ID, 0) else n.SpKBK_ID end as KBK
      from core.UNPRowsOf(case when v_mode in ('C', 'CS') then v_arenda else 0 end,
                          case when v_mode in ('C', 'CS') then 0 else v_subj end) n
      join SpUNPType t on t.ID = n.SpUNPType_ID
      join k on k.Kind = 0 or t.ForNach_ID = k.Kind or ((v_fi or v_mode = 'R') and t.ID = k.Kind)
     where (n.SpUNPState_ID = 2 or (v_fi and n.SpUNPState_ID = 4))
       and n.Dat::date <= v_dat
       and (v_reestr = 0 or n.SpUNPReestr_ID = v_reestr)
       and (v_kbk = 0 or n.SpKBK_ID = v_kbk)
       and case v_mode
             when 'C' then n.Arenda_ID = v_arenda
             when 'CS' then n.Arenda_ID = v_arenda
                            and (case when v_subj = -100 then n.Subj_ID is null else n.Subj_ID = v_subj end)
             else case when v_subj = -100 then n.Subj_ID is null else n.Subj_ID = v_subj end
           end
  )
  -- the latest balance row of each row's line, found by one pass over the rows (a row's line is its
  -- register and type's line, and per mode its subject, or its contract and KBK; nulls group together
  -- as "not distinct"); in 'S' a balance without KBK covers every KBK of its contract
  , w as (
    select r.Pos, r.Dat, r.Summa, r.MainKind, r.Arenda, r.KBK,
           max(r.Dat) filter (where r.MainKind = 20)
             over (partition by r.Pos, r.Reestr, r.Line, case when v_mode = 'C' then r.Subj end,
                                case when v_mode in ('S', 'R') then r.Arenda end,
                                case when v_mode in ('S', 'R') then r.KBK end) as LineStart,
           max(r.Dat) filter (where r.MainKind = 20 and r.KBK is null)
             over (partition by r.Pos, r.Reestr, r.Line, case when v_mode = 'S' then r.Arenda end) as AnyKBKStart
      from r
  )
  , s as (
    select w.Pos,
           sum(case when w.MainKind in (1, 5) then w.Summa when w.MainKind in (2, 20) then -w.Summa else 0 end) as Summa
      from w
     where w.Dat >= coalesce(case v_mode
                               when 'S' then greatest(w.LineStart, w.AnyKBKStart)
                               -- a null contract or KBK never matches a balance
                               when 'R' then case when w.Arenda is not null and w.KBK is not null then w.LineStart end
                               else w.LineStart
                             end, date '1900-01-01')
     group by w.Pos
  )
  select array(select coalesce(s.Summa, 0)::numeric(18,2) from k left join s on s.Pos = k.Pos order by k.Pos)
$$;

create function core.UNPBalance(v_mode text, v_fi boolean, v_reestr integer, v_subj integer, v_arenda integer,
                                v_dat date, v_kbk integer, v_kind integer) returns numeric
  language sql stable
as $$
  select (core.UNPBalances(v_mode, v_fi, v_reestr, v_subj, v_arenda, v_dat, v_kbk, array[v_kind]))[1]
$$;

-- Which routine answers for the subject and/or contract; the debts of the lines v_kinds, in their order.
create function core.UNPDebts(v_fi boolean, v_reestr integer, v_subj integer, v_arenda integer, v_dat timestamp,
                              v_kbk integer, v_kinds integer[]) returns numeric[]
  language plpgsql stable
as $$
declare
  v_reestr0 integer := coalesce(v_reestr, 0);
  v_subj0 integer := coalesce(v_subj, 0);
  v_arenda0 integer := coalesce(v_arenda, 0);
  v_kbk0 integer := coalesce(v_kbk, 0);
  v_day date := coalesce(v_dat, current_date)::date;
  v_unpar char(1);
begin
  -- current debts kept by the triggers (their switch): the rows whose balance window holds the date
  if not v_fi and core.DolgOn() then
    return (with k as (select coalesce(u.Kind, 0) as Kind, u.Pos from unnest(v_kinds) with ordinality as u(Kind, Pos))
            , s as (
              select k.Pos, sum(case when t.SpMainNPType_ID in (1, 5) then n.Summa
                                     when t.SpMainNPType_ID in (2, 20) then -n.Summa else 0 end) as Summa
                from core.UNPRowsOf(v_arenda0, v_subj0) n join SpUNPType t on t.ID = n.SpUNPType_ID
                join k on k.Kind = 0 or t.ForNach_ID = k.Kind
               where n.SpUNPState_ID = 2 and n.Dat::date <= v_day
                 and v_day between coalesce(n.SaldoBegDat, date '1900-01-01')::date
                               and coalesce(n.SaldoEndDat, date '2079-01-01')::date
                 and (v_reestr0 = 0 or n.SpUNPReestr_ID = v_reestr0) and (v_kbk0 = 0 or n.SpKBK_ID = v_kbk0)
                 and case when v_arenda0 <> 0
                            then n.Arenda_ID = v_arenda0 and (v_subj0 in (0, -100) or n.Subj_ID = v_subj0)
                          when v_subj0 <> 0 then coalesce(n.Subj_ID, -100) = v_subj0
                          else true end
               group by k.Pos)
            select array(select coalesce(s.Summa, 0)::numeric(18,2) from k left join s on s.Pos = k.Pos order by k.Pos));
  end if;
  if v_arenda0 = 0 and v_subj0 = 0 then
    return array(select 0::numeric(18,2) from unnest(v_kinds));
  end if;
  if v_arenda0 <> 0 then
    return core.UNPBalances(case when v_subj0 = 0 then 'C' else 'CS' end, v_fi, v_reestr0, v_subj0, v_arenda0, v_day,
                            v_kbk0, v_kinds);
  end if;
  if v_reestr0 = 0 then
    v_unpar := case when exists (select 1 from SpUNPReestr r where coalesce(r.UNP_Ar, 'N') = 'N') then 'N' else 'Y' end;
  else
    v_unpar := coalesce((select r.UNP_Ar from SpUNPReestr r where r.ID = v_reestr0), 'N');
  end if;
  return core.UNPBalances(case when v_unpar = 'Y' then 'R' else 'S' end, v_fi, v_reestr0, v_subj0, 0, v_day, v_kbk0,
                          v_kinds);
end
$$;

create function core.UNPDebt(v_fi boolean, v_reestr integer, v_subj integer, v_arenda integer, v_dat timestamp,
                             v_kbk integer, v_kind integer) returns numeric
  language sql stable
as $$
  select (core.UNPDebts(v_fi, v_reestr, v_subj, v_arenda, v_dat, v_kbk, array[v_kind]))[1]
$$;

-- The amount owed on the date, positive when accruals exceed payments.
create function public.UGetDolgOnDat(V_Reestr integer, V_SubjID integer, V_ArendaID integer, V_Dat timestamp,
                                     V_SpKBK_ID integer, V_ForNach_ID integer) returns numeric
  language sql stable
as $$
  select core.UNPDebt(false, V_Reestr, V_SubjID, V_ArendaID, V_Dat, V_SpKBK_ID, V_ForNach_ID)::numeric(18,2)
$$;

-- The debts of several lines on one date in one read of the rows (the accruals form's totals), each as
-- UGetDolgOnDat gives it for its line.
create function public.UGetDolgOnDatLines(V_Reestr integer, V_SubjID integer, V_ArendaID integer, V_Dat timestamp,
                                          V_SpKBK_ID integer, V_ForNach_IDs integer[]) returns numeric[]
  language sql stable
as $$
  select core.UNPDebts(false, V_Reestr, V_SubjID, V_ArendaID, V_Dat, V_SpKBK_ID, V_ForNach_IDs)
$$;

create function public.UGetDolgOnDat_FI(V_Reestr integer, V_SubjID integer, V_ArendaID integer, V_Dat timestamp,
                                        V_SpKBK_ID integer, V_ForNach_ID integer) returns numeric
  language sql stable
as $$
  select core.UNPDebt(true, V_Reestr, V_SubjID, V_ArendaID, V_Dat, V_SpKBK_ID, V_ForNach_ID)::numeric(13,2)
$$;

-- The live rows of the main kinds dated within the period, both ends included.
create function core.UNPForPeriod(v_kinds integer[], v_reestr integer, v_subjid integer, v_arendaid integer,
                                  v_begdat timestamp, v_enddat timestamp, v_spkbk_id integer, v_fornach_id integer)
  returns numeric
  language sql stable
as $$
  select coalesce(sum(n.Summa), 0)::numeric(18,2)
    from core.UNPRowsOf(coalesce(v_arendaid, 0), coalesce(v_subjid, 0)) n
    join SpUNPType t on t.ID = n.SpUNPType_ID
   where n.SpUNPState_ID = 2 and t.SpMainNPType_ID = any (v_kinds)
     and n.Dat::date between coalesce(v_begdat, date '1900-01-01')::date and coalesce(v_enddat, date '2079-01-01')::date
     and (coalesce(v_reestr, 0) = 0 or n.SpUNPReestr_ID = v_reestr)
     and (coalesce(v_arendaid, 0) = 0 or n.Arenda_ID = v_arendaid)
     and (coalesce(v_subjid, 0) = 0 or n.Subj_ID = v_subjid)
     and (coalesce(v_spkbk_id, 0) = 0 or n.SpKBK_ID = v_spkbk_id)
     and (coalesce(v_fornach_id, 0) = 0 or t.ForNach_ID = v_fornach_id)
$$;

create function public.UGetNachForPeriod(V_Reestr integer, V_SubjID integer, V_ArendaID integer, V_BegDat timestamp,
                                         V_EndDat timestamp, V_SpKBK_ID integer, V_ForNach_ID integer) returns numeric
  language sql stable
as $$
  select core.UNPForPeriod(array[1, 5], V_Reestr, V_SubjID, V_ArendaID, V_BegDat, V_EndDat, V_SpKBK_ID, V_ForNach_ID)
$$;

create function public.UGetPlatForPeriod(V_Reestr integer, V_SubjID integer, V_ArendaID integer, V_BegDat timestamp,
                                         V_EndDat timestamp, V_SpKBK_ID integer, V_ForNach_ID integer) returns numeric
  language sql stable
as $$
  select core.UNPForPeriod(array[2], V_Reestr, V_SubjID, V_ArendaID, V_BegDat, V_EndDat, V_SpKBK_ID, V_ForNach_ID)
$$;

-- The planned rent of a contract on the date by the lease-sum function of its kind.
create function public.UGetPlanArSum(V_ArDogID integer, V_Dat timestamp) returns numeric
  language sql stable
as $$
  select coalesce(case when exists (select 1 from Arenda a where a.ID = V_ArDogID) then public.GetPlanArSum(V_ArDogID, V_Dat)
                       else public.LGetPlanArSum(V_ArDogID, V_Dat) end, 0)::numeric(18,2)
$$;

-- The planned rent of the contracts in which the subject is the main subject: all of them for register
-- 0, the property leases for registers 200-209, the land leases for 210-219, none for other registers.
create function public.UGetPlanArSumForSubj(V_UNPReestr integer, V_SubjID integer, V_Dat timestamp) returns numeric
  language sql stable
as $$
  select coalesce(sum(case when coalesce(V_UNPReestr, 0) = 0 then public.UGetPlanArSum(c.ID, V_Dat)
                           when V_UNPReestr between 200 and 209 and c.IsLand = 'N' then public.GetPlanArSum(c.ID, V_Dat)
                           when V_UNPReestr between 210 and 219 and c.IsLand = 'Y' then public.LGetPlanArSum(c.ID, V_Dat)
                           else 0 end), 0)::numeric(18,2)
    from (select distinct a.ID, a.IsLand
            from ArSubj s
            join AllArendaTableView a on a.ID = s.Key_ID
           where s.Subj_ID = V_SubjID and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y') c
$$;

-- A one-time key by which the user logs in to an outside service (the web map); each call gives a new one.
create function public.ioSetUserLogin(v_user_id integer, v_service varchar) returns uuid
  language plpgsql
as $$
declare
  v_key uuid := gen_random_uuid();
begin
  if not exists (select 1 from AdmUsers u where u.ID = v_user_id and coalesce(u.IsDel, 'N') <> 'Y') then
    raise exception 'Пользователь с кодом % не найден', coalesce(v_user_id::text, 'NULL');
  end if;
  insert into ioUserLogin (ID, User_ID, Service, Dat) values (v_key, v_user_id, v_service, now());
  return v_key;
end
$$;
