-- The automatic matching of exported accruals with the payments the state payment system reported:
-- payment documents are linked to received payments (their UIP), then the distributed sums of the
-- linked payments are matched with the contract's accepted accrual identifiers, oldest accrual
-- first. A step of the accruals' statement triggers while the matching switch is on.

create function core.UINAutoKvitirOn() returns boolean
  language sql stable
as $$
  select coalesce((select t.UnachPlat_UINAutoKvitir from Triggers t order by t.ID desc limit 1), false)
$$;

create function core.GISGMPStart() returns date
  language sql stable
as $$
  select coalesce(to_date(nullif(btrim(GetConst('GISGMP_StartDat', '')), ''), 'YYYYMMDD'), date '1900-01-01')
$$;

-- Whether a received payment fits a document under a linking rule (2.1 to 2.9).
create function core.UIPFits(v_rule integer, j UppJournal, p UIP) returns boolean
  language sql immutable
as $$
  select p.Amount = j.Summa and p.KBK is not distinct from j.KBK
     and case v_rule
           when 1 then p.PayerName = j.Name and p.AccDocNo = j.PlatNum and p.AccDocDate::date = j.Dat::date
           when 2 then p.PayerName = j.Name and p.Narrative = j.PlatNazn and p.AccDocDate::date = j.Dat::date
           when 3 then p.AccDocDate::date = j.Dat::date and p.Narrative = j.PlatNazn
           when 4 then p.Narrative = j.PlatNazn and p.AccDocDate::date = j.Dat::date
           when 5 then p.PayerName = j.Name and p.Narrative = j.PlatNazn
           when 6 then p.PayerName = j.Name
           when 7 then p.AccDocDate::date = j.Dat::date
           when 8 then p.Narrative = j.PlatNazn
           when 9 then translate(p.Narrative, ' ,', '') = translate(j.PlatNazn, ' ,', '')
           else false end
$$;

-- Stage 1: the documents without a received payment take one, each rule over those still without.
create function core.UIPLink(v_docs integer[]) returns void
  language plpgsql
as $$
declare
  v_rule integer;
begin
  -- by the identifier the document carries: the latest received payment of it that is free
  update UppJournal j
     set UIP = (select p.UIP from UIP p where p.UIN = j.UIN and p.UIP is not null
                   and not exists (select 1 from UppJournal h where h.UIP = p.UIP) order by p.ID desc limit 1)
   where j.ID = any (v_docs) and coalesce(j.UIP, '') = '' and coalesce(j.UIN, '') <> ''
     and exists (select 1 from UIP p where p.UIN = j.UIN and p.UIP is not null
                   and not exists (select 1 from UppJournal h where h.UIP = p.UIP));
  for v_rule in 1 .. 9 loop
    -- exactly one free payment fits, and no other document of the step takes the same one
    with c as (
      select j.ID as Doc, min(p.UIP) as UIP, count(*) as N,
             count(*) filter (where lpad(coalesce(p.AccDocNo, ''), 20, '0') = lpad(coalesce(j.PlatNum, ''), 20, '0')) as NumN,
             min(p.UIP) filter (where lpad(coalesce(p.AccDocNo, ''), 20, '0') = lpad(coalesce(j.PlatNum, ''), 20, '0')) as NumUIP
        from UppJournal j join UIP p on core.UIPFits(v_rule, j, p)
       where j.ID = any (v_docs) and coalesce(j.UIP, '') = '' and p.UIP is not null
         and not exists (select 1 from UppJournal h where h.UIP = p.UIP)
       group by j.ID),
    pick as (
      select c.Doc, case when v_rule = 3 then c.NumUIP else c.UIP end as UIP
        from c
       where (v_rule <> 3 and c.N = 1) or (v_rule = 3 and c.N > 1 and c.NumN = 1)),
    uniq as (select k.Doc, k.UIP from pick k where (select count(*) from pick x where x.UIP = k.UIP) = 1)
    update UppJournal j set UIP = u.UIP from uniq u where j.ID = u.Doc;
  end loop;
  -- twins: payments alike in amount, code, date and purpose with no number, and documents alike in
  -- the same; the earlier document of a pair takes the earlier of a pair of such payments
  with f as (
    select p.ID, p.UIP, p.Amount, p.KBK, p.AccDocDate::date as D, p.Narrative from UIP p
     where p.UIP is not null and coalesce(btrim(p.AccDocNo), '') = ''
       and not exists (select 1 from UppJournal h where h.UIP = p.UIP)),
  c as (
    select j.ID as Doc, min(f.UIP) as UIP,
           count(*) filter (where exists (select 1 from f t where t.ID > f.ID and t.Amount = f.Amount
                                            and t.KBK is not distinct from f.KBK and t.D = f.D
                                            and t.Narrative is not distinct from f.Narrative)) as Twins
      from UppJournal j join f on f.Amount = j.Summa and f.KBK is not distinct from j.KBK and f.D = j.Dat::date
                              and f.Narrative is not distinct from j.PlatNazn
     where j.ID = any (v_docs) and coalesce(j.UIP, '') = ''
       and exists (select 1 from UppJournal t where t.ID > j.ID and t.Summa = j.Summa and t.KBK is not distinct from j.KBK
                                                and t.Dat::date = j.Dat::date and t.PlatNazn is not distinct from j.PlatNazn)
     group by j.ID),
  uniq as (select k.Doc, k.UIP from c k where k.Twins = 1 and (select count(*) from c x where x.Twins = 1 and x.UIP = k.UIP) = 1)
  update UppJournal j set UIP = u.UIP from uniq u where j.ID = u.Doc;
  -- then a document alike a single free payment takes it
  with c as (
    select j.ID as Doc, min(p.UIP) as UIP, count(*) as N
      from UppJournal j join UIP p on p.Amount = j.Summa and p.KBK is not distinct from j.KBK
                                  and p.AccDocDate::date = j.Dat::date and p.Narrative is not distinct from j.PlatNazn
     where j.ID = any (v_docs) and coalesce(j.UIP, '') = '' and p.UIP is not null
       and not exists (select 1 from UppJournal h where h.UIP = p.UIP)
     group by j.ID),
  uniq as (select k.Doc, k.UIP from c k where k.N = 1 and (select count(*) from c x where x.N = 1 and x.UIP = k.UIP) = 1)
  update UppJournal j set UIP = u.UIP from uniq u where j.ID = u.Doc;
end
$$;

-- Live matchings (not annulments) of a received payment's UIP and of an accrual's identifiers.
create function core.UIPMatched(v_uip text) returns numeric
  language sql stable
as $$
  select coalesce(sum(m.Summa), 0) from UIN_UIP m join UIP p on p.ID = m.UIP_ID
   where p.UIP = v_uip and coalesce(m.UINSpStatus_ID, 0) <> 3
$$;

create function core.UINMatched(v_accrual integer) returns numeric
  language sql stable
as $$
  select coalesce(sum(m.Summa), 0) from UIN_UIP m join UIN u on u.ID = m.UIN_ID
   where u.Key_ID = v_accrual and coalesce(m.UINSpStatus_ID, 0) <> 3
$$;

-- The matchings of the old rows: of the documents' received payments for payments, of the
-- identifiers for accruals; unsent ones go, sent ones become annulments.
create function core.UINKvitirWithdraw(v_rows UNachPlat[]) returns void
  language plpgsql
as $$
begin
  if to_regclass('pg_temp.kv_gone') is null then
    create temp table kv_gone (ID integer) on commit drop;
  end if;
  truncate kv_gone;
  insert into kv_gone
  select m.ID from UIN_UIP m
   where coalesce(m.UINSpStatus_ID, 0) <> 3
     and (m.UIP_ID in (select p.ID from unnest(v_rows) r
                         join SpUNPType t on t.ID = r.SpUNPType_ID and t.SpMainNPType_ID = 2
                         join UppJournal j on j.ID = r.UPPJournal_ID
                         join UIP p on p.UIP = j.UIP
                        where r.SpUNPState_ID = 2)
          or m.UIN_ID in (select u.ID from unnest(v_rows) r
                            join SpUNPType t on t.ID = r.SpUNPType_ID and t.SpMainNPType_ID in (1, 5)
                            join UIN u on u.Key_ID = r.ID
                           where r.SpUNPState_ID = 2));
  delete from UIN_UIP m where m.ID in (select g.ID from kv_gone g) and m.ExportDat is null;
  update UIN_UIP m set UINSpStatus_ID = 3, UINSpState_ID = 1, LastAccess = now()
   where m.ID in (select g.ID from kv_gone g) and m.ExportDat is not null;
end
$$;

-- Stage 2: the free sums of the linked payments of the rows' contracts go to their accepted
-- accruals, oldest first.
create function core.UINKvitirMatch(v_rows UNachPlat[], v_all boolean) returns void
  language plpgsql
as $$
declare
  v_start date := core.GISGMPStart();
  g record;
  a record;
  v_free numeric;
  v_open numeric;
  v_take numeric;
begin
  for g in
    select n.Arenda_ID, n.Subj_ID, n.Dat, t.ForNach_ID, n.SpKBK_ID, n.SpPeriod_ID, n.God, j.UIP, sum(n.Summa) as Summa
      from UNachPlat n
      join SpUNPType t on t.ID = n.SpUNPType_ID and t.SpMainNPType_ID = 2
      join UppJournal j on j.ID = n.UPPJournal_ID and coalesce(j.UIP, '') <> ''
     where n.SpUNPState_ID = 2 and n.Summa > 0 and n.Dat::date >= v_start and j.DatePost::date >= v_start
       and (v_all or exists (
             select 1 from unnest(v_rows) r join SpUNPType rt on rt.ID = r.SpUNPType_ID
              where rt.SpMainNPType_ID in (1, 5, 2) and r.Dat::date >= v_start
                and r.Arenda_ID is not distinct from n.Arenda_ID and r.Subj_ID is not distinct from n.Subj_ID
                and r.SpKBK_ID is not distinct from n.SpKBK_ID and rt.ForNach_ID is not distinct from t.ForNach_ID))
     group by n.Arenda_ID, n.Subj_ID, n.Dat, t.ForNach_ID, n.SpKBK_ID, n.SpPeriod_ID, n.God, j.UIP
     order by n.Arenda_ID, n.Subj_ID, n.God, n.SpPeriod_ID, n.Dat
  loop
    v_free := g.Summa - core.UIPMatched(g.UIP);
    continue when v_free <= 0;
    for a in
      select n.ID, n.Summa - core.UINMatched(n.ID) as Open,
             (select max(u.ID) from UIN u where u.Key_ID = n.ID) as UIN_ID
        from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID and t.SpMainNPType_ID in (1, 5)
       where n.SpUNPState_ID = 2 and n.Arenda_ID is not distinct from g.Arenda_ID and n.Subj_ID is not distinct from g.Subj_ID
         and t.ForNach_ID is not distinct from g.ForNach_ID and n.SpKBK_ID is not distinct from g.SpKBK_ID
         and n.Dat::date >= v_start and n.Summa > 0 and n.Summa > core.UINMatched(n.ID)
         and exists (select 1 from UIN u join UIN_log l on l.UIN_GUID = u.GUID
                       join UINSpState s on s.ID = l.UINSpState_ID
                      where u.Key_ID = n.ID and l.UINSpStatus_ID in (1, 2) and s.UINSpMainState_ID in (3, 4))
         and (g.SpPeriod_ID is null or g.God is null or (n.SpPeriod_ID = g.SpPeriod_ID and n.God = g.God))
       order by n.Dat, n.ID
    loop
      exit when v_free <= 0;
      v_open := a.Open;
      v_take := least(v_open, v_free);
      continue when v_take <= 0;
      insert into UIN_UIP (ID, UIN_ID, UIP_ID, Summa, LastAccess, FromTrigger, ExportDat, FromUINAutoKvitir, UINSpStatus_ID,
                           UINSpState_ID)
      values (gen.GetGenValue('UIN_UIP'), a.UIN_ID, (select max(p.ID) from UIP p where p.UIP = g.UIP), v_take, now(), 'N',
              null, 'Y', 1, 1);
      v_free := v_free - v_take;
    end loop;
  end loop;
end
$$;

-- The step: mode 1 after an insert, 2 after an update, 3 after a delete over the statement's rows
-- (kv_new, kv_old), 0 over the whole database.
create function public.UNachPlat_UINAutoKvitir(v_run boolean, v_mode integer, inout v_resstr text) returns text
  language plpgsql
as $$
declare
  v_start date := core.GISGMPStart();
  v_new UNachPlat[];
  v_old UNachPlat[];
  v_docs integer[];
begin
  if not v_run then
    return;
  end if;
  if v_mode in (1, 2) and to_regclass('pg_temp.kv_new') is not null then
    select array_agg(row(n.*)::UNachPlat) into v_new from kv_new n where n.SpUNPState_ID = 2 and coalesce(n.Arenda_ID, 0) >= 0;
  end if;
  if v_mode in (2, 3) and to_regclass('pg_temp.kv_old') is not null then
    select array_agg(row(o.*)::UNachPlat) into v_old from kv_old o where o.SpUNPState_ID = 2;
  end if;
  if v_mode = 0 then
    select array_agg(n) into v_new
      from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID and t.SpMainNPType_ID = 2
      join UppJournal j on j.ID = n.UPPJournal_ID
     where n.SpUNPState_ID = 2 and coalesce(n.Arenda_ID, 0) >= 0 and n.Summa > 0 and coalesce(j.UIP, '') = ''
       and j.DatePost::date >= v_start and j.SpPlatState_ID in (1, 60, 61, 62)
       and coalesce((select r.UINEnabled from SpUNPReestr r where r.ID = n.SpUNPReestr_ID), 'Y') = 'Y';
  end if;
  if v_mode in (0, 1, 2) and v_new is not null then
    select array_agg(distinct j.ID) into v_docs
      from unnest(v_new) r join UppJournal j on j.ID = r.UPPJournal_ID
     where coalesce((select x.UINEnabled from SpUNPReestr x where x.ID = r.SpUNPReestr_ID), 'Y') = 'Y'
       and coalesce(j.UIP, '') = '' and j.DatePost::date >= v_start;
    if v_docs is not null then
      perform core.UIPLink(v_docs);
    end if;
  end if;
  if v_mode in (2, 3) and v_old is not null then
    perform core.UINKvitirWithdraw(v_old);
  end if;
  if v_mode = 3 then
    if v_old is not null then
      perform core.UINKvitirMatch(v_old, false);
    end if;
  elsif v_mode = 0 then
    perform core.UINKvitirMatch(
      array(select n from UNachPlat n join UppJournal j on j.ID = n.UPPJournal_ID
             where n.ID in (select (x).ID from unnest(coalesce(v_new, '{}')) x) and coalesce(j.UIP, '') <> ''), false);
  elsif v_new is not null then
    perform core.UINKvitirMatch(v_new, false);
  end if;
end
$$;
