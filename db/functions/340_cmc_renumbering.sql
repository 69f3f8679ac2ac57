-- Numbers in the large-family land queue: computed for a whole queue kind or one card, written
-- with a protocol of every change.

-- Children of the subject's family born by the date: type 1 those under 18, type 3 also those under
-- 23 who study, by a higher-education document linked to the family row for queue card ACMC and valid
-- on the date; any other type all of them. A member linked to a subject is as old as that subject.
create function public.GetChildrenQuantity(v_urfiz_id integer, v_dat timestamp, v_mode integer,
                                           v_cmc_id integer) returns integer
  language sql stable
as $$
  select count(*)::integer
    from Family f
    join SpFamily s on s.ID = f.SpFamily_ID
    left join UrFiz p on p.ID = f.UrFiz_ID
    cross join lateral (select case when p.ID is not null then p.DatR else f.DatR end as DatR) b
   where f.Key_ID = v_urfiz_id
     and s.WorkName in ('Son', 'Daughter', 'Child')
     and case when v_mode in (1, 3) then
           b.DatR <= v_dat
           and (b.DatR > v_dat - interval '18 years'
                or v_mode = 3 and b.DatR > v_dat - interval '23 years'
                   and exists (select 1 from FamilyDocsLink l
                                 join Docs d on d.ID = l.Docs_ID
                                 join SpDocNapr n on n.ID = d.SpDocNapr_ID and n.WorkName = 'GettingHigherEducation'
                                where l.Family_ID = f.ID and l.Key_ID = v_cmc_id
                                  and v_dat between coalesce(d.DDoc, '1900-01-01') and coalesce(d.EndDat, '2079-01-01')))
         else true end
$$;

-- The place a queue card got on its first numbering day: the highest number of that day's runs.
create function public.GetCMCFirstNum(v_cmc_id integer) returns integer
  language sql stable
as $$
  select p.NewNum
    from CMCReNumProtocol p
    join CMCReNumbering r on r.ID = p.CMCReNumbering_ID
   where p.Key_ID = v_cmc_id
   order by r.Dat::date nulls first, p.NewNum desc nulls last
   limit 1
$$;

-- FirstNumber follows the protocol: recomputed for the cards whose Number a statement changed, and for
-- the cards a run's protocol rows name (they are written after the numbers).
create function core.CMCFirstNumOfChanged() returns trigger
  language plpgsql
as $$
begin
  if TG_TABLE_NAME = 'cmcrenumprotocol' then
    update CitizensManyChildren m set FirstNumber = GetCMCFirstNum(m.ID)
     where m.ID in (select n.Key_ID from t_new n) and m.FirstNumber is distinct from GetCMCFirstNum(m.ID);
  elsif TG_OP = 'INSERT' then
    update CitizensManyChildren m set FirstNumber = GetCMCFirstNum(m.ID)
     where m.ID in (select n.ID from t_new n where n.Number is not null)
       and m.FirstNumber is distinct from GetCMCFirstNum(m.ID);
  elsif exists (select 1 from t_new n join t_old o on o.ID = n.ID where n.Number is distinct from o.Number) then
    -- (the recomputation's own updates change no Number and end here)
    update CitizensManyChildren m set FirstNumber = GetCMCFirstNum(m.ID)
     where m.ID in (select n.ID from t_new n join t_old o on o.ID = n.ID where n.Number is distinct from o.Number)
       and m.FirstNumber is distinct from GetCMCFirstNum(m.ID);
  end if;
  return null;
end
$$;

create trigger CitizensManyChildren_FirstNum_Ins after insert on CitizensManyChildren
  referencing new table as t_new for each statement execute function core.CMCFirstNumOfChanged();
create trigger CitizensManyChildren_FirstNum_Upd after update on CitizensManyChildren
  referencing old table as t_old new table as t_new for each statement execute function core.CMCFirstNumOfChanged();
create trigger CMCReNumProtocol_FirstNum after insert on CMCReNumProtocol
  referencing new table as t_new for each statement execute function core.CMCFirstNumOfChanged();

create function public.renumcmc(v_spcmckindid integer, v_keyid integer, v_userid integer, v_realrenum integer,
                                v_isforkeyid integer, v_reasontext varchar, v_reasonprim varchar,
                                inout v_resultnumber integer, inout v_issuccessful integer,
                                inout v_errorstr varchar)
  language plpgsql
as $$
declare
  k SpCMCKind%rowtype;
  v_napr integer;
  v_naprname varchar;
  v_dup integer;
  v_control timestamp;
  v_ids integer[] := '{}';
  v_nums integer[] := '{}';
  c record;
  v_sortdat timestamp;
  v_num integer;
  v_renum integer;
begin
  v_resultnumber := null;
  v_issuccessful := 0;
  v_errorstr := '';
  -- runs that write a kind's numbers go one after another: a run reads the numbers the previous one
  -- committed, so two sessions never give two families one place
  if v_realrenum > 0 then
    perform pg_advisory_xact_lock(hashtext('renumcmc'), v_spcmckindid);
  end if;
  select * into k from SpCMCKind s where s.ID = v_spcmckindid;
  if not found then
    v_errorstr := 'Не определен вид очереди!';
    return;
  end if;
  if v_isforkeyid = 1 and not exists (select 1 from CitizensManyChildren m where m.ID = v_keyid) then
    v_errorstr := 'Карточка с кодом "' || coalesce(v_keyid::varchar, '') || '" не найдена!';
    return;
  end if;
  if coalesce(k.SpCMCNumOrderBy_ID not between 1 and 5, true) then
    v_errorstr := 'Не определен порядок сортировки!';
    return;
  end if;
  if (select count(*) from SpDocNapr n where n.WorkName = 'ZayavkaOchered') <> 1 then
    v_errorstr := 'Не определен код направления документа "Заявление о предоставлении бесплатного земельного участка"'
               || ' (ZayavkaOchered)!';
    return;
  end if;
  select n.ID, n.Name into v_napr, v_naprname from SpDocNapr n where n.WorkName = 'ZayavkaOchered';
  select m.ID into v_dup
    from CitizensManyChildren m
    join Docs d on d.Key_ID = m.ID and d.SpDocNapr_ID = v_napr and coalesce(d.IsDel, 'N') <> 'Y'
   where m.SpCMCKind_ID = v_spcmckindid and m.SpState_ID is distinct from 3
   group by m.ID
  having count(*) > 1
   order by m.ID
   limit 1;
  if v_dup is not null then
    v_errorstr := 'Обнаружено дублирование документа "' || v_naprname || '"!' || E'\r\n' || 'Код карточки: ' || v_dup;
    return;
  end if;
  v_control := coalesce(k.ControlDateForMC, timestamp '1900-01-01');

  if k.DisableAutoReNum = 'Y' and v_realrenum is distinct from 2 then
    if v_isforkeyid = 1 then
      select m.ID, m.Number, m.SpState_ID,
             case k.SpCMCNumOrderBy_ID when 1 then m.DocCollectionDat when 5 then m.DatIn else a.DDoc end as SortDat
        into c
        from CitizensManyChildren m
        left join lateral core.CMCApplication(m.ID, v_napr) a on true
       where m.ID = v_keyid;
      if c.SpState_ID = 2 and c.SortDat is not null then
        v_num := c.Number;
        if v_num is null and k.AllowDuplicatesBeforeFullReNum = 'Y' and k.SpCMCNumOrderBy_ID <> 4 then
          select m.Number into v_num
            from CitizensManyChildren m
            left join lateral core.CMCApplication(m.ID, v_napr) a on true
           where m.SpCMCKind_ID = v_spcmckindid and m.ID <> v_keyid and m.Number is not null
             and (case k.SpCMCNumOrderBy_ID when 1 then m.DocCollectionDat when 5 then m.DatIn else a.DDoc end)::date
                 >= c.SortDat::date
           order by (case k.SpCMCNumOrderBy_ID when 1 then m.DocCollectionDat when 5 then m.DatIn else a.DDoc end),
                    m.Number, m.ID
           limit 1;
        end if;
        if v_num is null then
          select coalesce(max(m.Number), 0) + 1 into v_num
            from CitizensManyChildren m where m.SpCMCKind_ID = v_spcmckindid;
        end if;
        v_ids := array[v_keyid];
        v_nums := array[v_num];
      end if;
    end if;
  else
    select coalesce(array_agg(q.ID order by q.rn), '{}'), coalesce(array_agg(q.rn::integer order by q.rn), '{}')
      into v_ids, v_nums
      from (select m.ID,
                   row_number() over (order by
                     case when a.DDoc <= v_control
                               and GetChildrenQuantity(m.UrFiz_ID, v_control, 3, m.ID) >= 3
                          then GetChildrenQuantity(m.UrFiz_ID, v_control, 3, m.ID) else 0 end desc,
                     case k.SpCMCNumOrderBy_ID when 5 then m.DatIn when 1 then m.DocCollectionDat end nulls first,
                     a.DDoc nulls first,
                     case when k.SpCMCNumOrderBy_ID = 3 then a.NDoc end nulls first,
                     case when k.SpCMCNumOrderBy_ID = 3 then a.ItemNum end nulls first,
                     u.FullName nulls first,
                     m.ID) as rn
              from CitizensManyChildren m
              left join lateral core.CMCApplication(m.ID, v_napr) a on true
              left join UrFiz u on u.ID = m.UrFiz_ID
             where m.SpCMCKind_ID = v_spcmckindid and m.SpState_ID = 2
               and case k.SpCMCNumOrderBy_ID when 1 then m.DocCollectionDat when 5 then m.DatIn else a.DDoc end is not null
               and (k.SpCMCNumOrderBy_ID <> 3 or trim(coalesce(a.NDoc, '')) <> '')) q;
  end if;

  if v_isforkeyid = 1 then
    v_resultnumber := v_nums[array_position(v_ids, v_keyid)];
    if v_resultnumber is null then
      v_errorstr := 'Номер в очереди для карточки с кодом "' || v_keyid || '" не определен!"';
      return;
    end if;
  end if;

  if v_realrenum > 0 then
    if v_realrenum = 2 and k.StoredArhNumBeforeFullReNum = 'Y' then
      update CitizensManyChildren set Number = null, LastAccess = now()
       where SpCMCKind_ID = v_spcmckindid and SpState_ID is distinct from 2 and Number is not null;
    end if;
    if exists (select 1 from CitizensManyChildren m join unnest(v_ids, v_nums) n(ID, Num) on n.ID = m.ID
                where coalesce(m.Number, 0) <> n.Num) then
      v_renum := gen.GetGenValue('CMCReNumbering');
      insert into CMCReNumbering (ID, Dat, User_ID, Key_ID, ReasonText, ReasonPrim, LastAccess)
      values (v_renum, now(), v_userid, v_keyid, v_reasontext, v_reasonprim, now());
      insert into CMCReNumProtocol (ID, CMCReNumbering_ID, Key_ID, OldNum, NewNum, LastAccess)
      select gen.GetGenValue('CMCReNumProtocol'), v_renum, m.ID, m.Number, n.Num, now()
        from CitizensManyChildren m join unnest(v_ids, v_nums) n(ID, Num) on n.ID = m.ID
       where coalesce(m.Number, 0) <> n.Num
       order by n.Num;
      update CitizensManyChildren m set Number = n.Num, LastAccess = now()
        from unnest(v_ids, v_nums) n(ID, Num)
       where n.ID = m.ID and coalesce(m.Number, 0) <> n.Num;
    end if;
  end if;
  v_issuccessful := 1;
end
$$;

-- The application of a queue card: its document of the queue-application direction.
create function core.CMCApplication(v_cmc_id integer, v_napr integer)
  returns table (DDoc timestamp, NDoc varchar, ItemNum integer)
  language sql stable
as $$
  select d.DDoc, d.NDoc, d.ItemNum from Docs d
   where d.Key_ID = v_cmc_id and d.SpDocNapr_ID = v_napr and coalesce(d.IsDel, 'N') <> 'Y'
   order by d.ID limit 1
$$;
