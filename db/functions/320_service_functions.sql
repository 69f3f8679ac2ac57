-- Short functions behind server methods: planned rent sums, the credit limit of a lease, the last
-- fixed date of a capital-repair register, archiving of sub-objects, the quick-search switch, the
-- register of budget-code payments.

-- The end date a contract is taken to run to: the day before its end date unless the constant
-- NotDecreaseEndDat says the end date is the last day.
create function public.GetDogEndDat(v_enddat timestamp) returns timestamp
  language sql stable
  as $$select case when v_enddat is null or GetConst('NotDecreaseEndDat', 'N') = 'Y' then v_enddat
                   else v_enddat - interval '1 day' end$$;

-- A number as the texts show it: no trailing zeros after the point.
create function public.NumToStr(v_val numeric) returns varchar
  language sql immutable
  as 'select trim_scale(v_val)::varchar';

-- The planned sum of a lease of either kind at a date when periods of sums may cross: the row of the
-- latest agreement (delivery date, then number), then the latest start.
create function core.CrossingPlanArSum(v_ardogid integer, v_dat timestamp, v_island boolean) returns numeric
  language sql stable
as $$
  select coalesce((
    select s.ArLgotSum
      from (select ArLgotSum, Key_ID, Arenda_ID, BegDat, EndDat from ArSum where not v_island
            union all
            select ArLgotSum, Key_ID, Arenda_ID, BegDat, EndDat from LArSum where v_island) s
      join (select ID, BegDat, EndDat from Arenda where not v_island
            union all
            select ID, BegDat, EndDat from LArenda where v_island) d on d.ID = s.Key_ID
      left join (select ID, DeliveryDat, DogNum from Arenda where not v_island
                 union all
                 select ID, DeliveryDat, DogNum from LArenda where v_island) g on g.ID = s.Arenda_ID
     where s.Key_ID = v_ardogid
       and (s.BegDat is null or s.BegDat <= v_dat) and (s.EndDat is null or s.EndDat >= v_dat)
       and (d.BegDat is null or d.BegDat <= v_dat)
       and (GetDogEndDat(d.EndDat) is null or GetDogEndDat(d.EndDat) >= v_dat)
     order by g.DeliveryDat desc nulls last, g.DogNum desc nulls last, s.BegDat desc nulls last
     limit 1), 0)::numeric(18, 2)
$$;

create function public.GetPlanArSum(v_ardogid integer, v_dat timestamp) returns numeric
  language sql stable
as $$
  select case
           when coalesce((select c.Val from Const c where c.WorkName = 'CanCrossArSum' order by c.ID limit 1), 'N') = 'Y'
             then core.CrossingPlanArSum(v_ardogid, v_dat, false)
           else coalesce((select s.ArLgotSum from ArSum s
                           where s.Key_ID = v_ardogid
                             and (s.BegDat is null or s.BegDat <= v_dat) and (s.EndDat is null or s.EndDat >= v_dat)
                           order by s.ID desc limit 1), 0)::numeric(18, 2)
         end
$$;

create function public.LGetPlanArSum(v_ardogid integer, v_dat timestamp) returns numeric
  language sql stable
  as 'select core.CrossingPlanArSum(v_ardogid, v_dat, true)';

-- The credit a tenant may be given: two years of the planned sum at 70 per cent.
create function public.GetPossibleCreditSum(v_ardogid integer, v_rdat timestamp, v_regim integer,
                                            inout v_ressum numeric, inout v_resstr varchar,
                                            inout v_warnstr varchar, inout v_errstr varchar)
  language plpgsql stable
as $$
declare
  v_sum numeric;
begin
  select s.ArLgotSum into v_sum
    from ArSum s
    left join Arenda g on g.ID = s.Arenda_ID
   where s.Key_ID = v_ardogid
     and v_rdat between coalesce(s.BegDat, timestamp '1900-01-01') and coalesce(s.EndDat, timestamp '2079-01-01')
   order by g.DeliveryDat desc nulls last, s.ID desc
   limit 1;
  if found then
    v_ressum := round(coalesce(v_sum, 0) * 24 * 0.7, 2);
    v_resstr := NumToStr(v_ressum) || ' = ' || NumToStr(coalesce(v_sum, 0)) || 'р.*24*70%';
  else
    v_ressum := 0;
  end if;
end
$$;

create function public.krGetLastFixDat(v_krspreestr_id integer, v_krspsubj_id integer) returns timestamp
  language sql stable
as $$
  select max(f.EndDat) from krFixOper f
   where f.krSpReestr_ID = v_krspreestr_id and f.krSpSubj_ID = v_krspsubj_id and coalesce(f.IsDel, 'N') <> 'Y'
$$;

-- Sub-objects of an archived card follow it into the archive with its end date and reason.
create function public.SendSubObjToArh(v_objid integer) returns void
  language plpgsql
as $$
declare
  v_table varchar;
  v_state integer;
  v_enddat timestamp;
  v_reason integer;
  v_rows integer;
begin
  -- the table comes from this fixed list only
  foreach v_table in array array['Appart', 'Land', 'UrFiz'] loop
    execute format('select SpState_ID, EndDat, SpArhReason_ID from %I where ID = $1', lower(v_table))
      into v_state, v_enddat, v_reason using v_objid;
    get diagnostics v_rows = row_count;
    exit when v_rows > 0;
  end loop;
  if v_state is distinct from 3 then
    return;
  end if;
  execute format('update %I set SpState_ID = 3, EndDat = $2, SpArhReason_ID = $3, LastAccess = now()
                   where Parent_ID = $1 and SpState_ID is distinct from 3', lower(v_table))
    using v_objid, v_enddat, v_reason;
end
$$;

-- The quick-search texts and their recomputation are in 322_quick_search.sql.
-- Switching the quick search on recomputes every card's texts with the switch off, so that the
-- triggers do not recompute them once more row by row.
create function public.QuickFilterEnable(v_setenabled boolean default true) returns void
  language plpgsql
as $$
begin
  v_setenabled := coalesce(v_setenabled, true);
  update Triggers set QuickFilter = v_setenabled, LastAccess = now();
  if not found then
    insert into Triggers (ID, QuickFilter) values (1, v_setenabled);
  end if;
  if v_setenabled then
    update Triggers set QuickFilter = false;
    perform UpdateUrFizQFilterFields(0, 0);
    perform UpdateAppartQFilterFields(0, 0);
    perform UpdateLandQFilterFields(0, 0);
    perform UpdateArendaQFilterFields(0, 0);
    perform UpdateLArendaQFilterFields(0, 0);
    perform UpdateIskQFilterFields(0, 0);
    update Triggers set QuickFilter = true;
  end if;
end
$$;

create function public.QuickFilterEnable(v_setenabled integer) returns void
  language sql
  as 'select QuickFilterEnable(v_setenabled <> 0)';

-- Payments of a budget code go to the code's register of payments with its payment state.
create function public.SetUPPJournalUNPReestrForKBK(v_spkbk_id integer, inout v_reccount integer)
  language plpgsql
as $$
declare
  v_kbk varchar;
  v_reestr integer;
  v_platstate integer;
begin
  select k.KBK, k.SpUNPReestr2_ID, k.SpPlatState_ID into v_kbk, v_reestr, v_platstate
    from SpKBK k where k.ID = v_spkbk_id;
  v_reccount := 0;
  if trim(coalesce(v_kbk, '')) <> '' and v_reestr is not null then
    update UppJournal set SpUNPReestr_ID = v_reestr, SpPlatState_ID = v_platstate where KBK = v_kbk;
    get diagnostics v_reccount = row_count;
  end if;
end
$$;

-- A reference-book dataset of a client leaves the module. The database keeps no registrations of
-- client datasets, so there is nothing to take back; the procedure is here so that freeing such a
-- provider succeeds.
create function public.updUnRegCDS(v_cdsname varchar(64)) returns integer
  language sql immutable
  as 'select 0';
