-- Contracts of both tables in their chains: previous and follow-up contracts, the summary of a
-- contract, the codes of its main object, and the archiving of the objects of a sale contract.

-- The previous contracts, nearest first. The walk ends at a contract without a previous one, at a
-- previous contract that names the one just left as its own previous one, and at one already listed.
create function public.GetPredArendaIDList(v_ardogid integer) returns varchar
  language plpgsql stable
as $$
declare
  v_seen integer[] := array[v_ardogid];
  v_cur integer := v_ardogid;
  v_pred integer;
  v_predpred integer;
begin
  loop
    select coalesce(a.PredArenda_ID, 0) into v_pred from AllArendaTableView a where a.ID = v_cur limit 1;
    exit when coalesce(v_pred, 0) = 0 or v_pred = any(v_seen);
    v_seen := v_seen || v_pred;
    select coalesce(a.PredArenda_ID, 0) into v_predpred from AllArendaTableView a where a.ID = v_pred limit 1;
    exit when v_predpred = v_cur;
    v_cur := v_pred;
  end loop;
  return coalesce(array_to_string(v_seen[2:], ', '), '');
end
$$;

-- Follow-up contracts of one contract, depth first, into the list given.
create function core.NextArendaIDs(v_id integer, inout v_list integer[])
  language plpgsql stable
as $$
declare
  v_next integer;
  v_pred integer;
begin
  select coalesce(a.PredArenda_ID, 0) into v_pred from AllArendaTableView a where a.ID = v_id limit 1;
  for v_next in select a.ID from AllArendaTableView a where a.PredArenda_ID = v_id order by a.ID loop
    exit when v_next = any(v_list);
    v_list := v_list || v_next;
    if v_pred is distinct from v_next then
      v_list := core.NextArendaIDs(v_next, v_list);
    end if;
  end loop;
end
$$;

create function public.GetNextArendaIDList(v_ardogid integer) returns varchar
  language sql stable
  as $$ select coalesce(array_to_string((core.NextArendaIDs(v_ardogid, array[v_ardogid]))[2:], ', '), '') $$;

-- The codes of an object from its main address: OKATO of the area, else of the city's area; OKTMO of
-- the area, else of the city's area, else of the city.
create function public.GetOKATO(v_obj_id integer) returns varchar
  language sql stable
as $$
  select coalesce(trim((select coalesce(nullif(trim(r.OKATO), ''), nullif(trim(gr.OKATO), ''))
                          from Adr d
                          left join SpArea r on r.ID = d.SpArea_ID
                          left join SpGorod g on g.ID = d.SpGorod_ID
                          left join SpArea gr on gr.ID = g.SpArea_ID
                         where d.Key_ID = v_obj_id and d.SpAdrType_ID = 0
                         order by d.ID limit 1)), '')
$$;

create function public.GetOKTMO(v_obj_id integer) returns varchar
  language sql stable
as $$
  select coalesce(trim((select coalesce(nullif(trim(r.OKTMO), ''), nullif(trim(gr.OKTMO), ''), nullif(trim(g.OKTMO), ''))
                          from Adr d
                          left join SpArea r on r.ID = d.SpArea_ID
                          left join SpGorod g on g.ID = d.SpGorod_ID
                          left join SpArea gr on gr.ID = g.SpArea_ID
                         where d.Key_ID = v_obj_id and d.SpAdrType_ID = 0
                         order by d.ID limit 1)), '')
$$;

-- The main object of a contract (object 0 when it has none).
create function core.DogMainObj(v_ardogid integer) returns integer
  language sql stable
  as $$ select coalesce((select o.Obj_ID from ArObj o where o.Key_ID = v_ardogid and o.IsOsn = 'Y' order by o.ID limit 1), 0) $$;

create function public.GetOKATOForDog(v_arenda_id integer) returns varchar
  language sql stable
  as $$ select GetOKATO(core.DogMainObj(v_arenda_id)) $$;

create function public.GetOKTMOForDog(v_arenda_id integer) returns varchar
  language sql stable
  as $$ select GetOKTMO(core.DogMainObj(v_arenda_id)) $$;

-- The summary of a live contract row of either table with its live main contract: the main contract's
-- dates, tenant and type, the balance holder, address and area of the chain's main object, the row's
-- number and date, the planned sum and payment theme valid today.
create function core.DogCommonInfo(v_ardogid integer, v_island boolean)
  returns table (ArID integer, ArName varchar, INN varchar, SpOrgF_ID integer, BalID integer, BalName varchar,
                 s numeric, DogNum varchar, DogDat timestamp, DogBegDat timestamp, DogPlanEndDat timestamp,
                 DogEndDat timestamp, TekArSum numeric, TekArLgotSum numeric, DogType integer, SpUNPThreme_ID integer,
                 SpAdrType_ID integer, SpArea_ID integer, SpGorod_ID integer, SpNP_ID integer, PostIndex varchar,
                 SpRai_ID integer, SpStreet_ID integer, Dom varchar, Litera varchar, Korpus varchar, Kv varchar,
                 AdrOther varchar, SpKBK_ID integer, Obj_ID integer, SpKvartal_ID integer, KNum varchar,
                 Dolja_UP numeric, Dolja_Down numeric)
  language sql stable
as $$
  with d as (
    select a.ID, a.DogNum, a.DogDat, m.ID as Main, m.BegDat, m.PlanEndDat, m.EndDat, m.SpArDogType_ID, m.SpKBK_ID
      from AllArendaTableView a join AllArendaTableView m on m.ID = coalesce(a.Main_ID, a.ID)
     where a.ID = v_ardogid and (a.IsLand = 'Y') = v_island
       and coalesce(a.IsDel, 'N') <> 'Y' and coalesce(m.IsDel, 'N') <> 'Y'),
  o as (
    select x.ID as ArObj_ID, x.Obj_ID from ArObj x join d on x.Key_ID = d.Main
     where x.IsOsn = 'Y' order by x.ID limit 1),
  t as (
    select u.ID, u.FullName, u.INN, u.SpOrgF_ID from ArSubj s join d on s.Key_ID = d.Main join UrFiz u on u.ID = s.Subj_ID
     where s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y'
     order by core.OnDat(GetTekDate(), s.BegDat, s.EndDat) desc, s.BegDat desc nulls last, s.ID desc limit 1),
  b as (
    select w.SpOwner_ID, u.FullName from o
      left join Appart p on p.ID = o.Obj_ID left join Land l on l.ID = o.Obj_ID
      join Owners w on w.Key_ID in (o.Obj_ID, coalesce(p.Main_ID, l.Main_ID))
      join UrFiz u on u.ID = w.SpOwner_ID
     where w.SpOwnerType_ID = 1 and coalesce(w.IsDel, 'N') <> 'Y' and core.OnDat(GetTekDate(), w.BegDat, w.EndDat)
     order by (w.Key_ID = o.Obj_ID) desc, w.BegDat desc nulls last, w.ID desc limit 1),
  r as (
    select x.* from Adr x join o on x.Key_ID = o.Obj_ID where x.SpAdrType_ID = 0 order by x.ID limit 1),
  k as (
    select x.Val from (select Key_ID, SpKoef_ID, Val, BegDat, EndDat, ID from Koef where not v_island
                       union all
                       select Key_ID, SpKoef_ID, Val, BegDat, EndDat, ID from LKoef where v_island) x
      join o on x.Key_ID = o.Obj_ID cross join d
     where x.SpKoef_ID = 1 and core.OnDat(coalesce(d.EndDat, GetTekDate()), x.BegDat, x.EndDat)
     order by x.BegDat desc nulls last, x.ID desc limit 1),
  p as (
    select x.ArSum, x.ArLgotSum from (select Key_ID, ArSum, ArLgotSum, BegDat, EndDat, ID from ArSum where not v_island
                                      union all
                                      select Key_ID, ArSum, ArLgotSum, BegDat, EndDat, ID from LArSum where v_island) x
      join d on x.Key_ID = d.Main
     where core.OnDat(GetTekDate(), x.BegDat, x.EndDat) order by x.BegDat desc nulls last, x.ID desc limit 1),
  h as (
    select x.SpUNPThreme_ID from UNPThreme x join d on x.Key_ID = d.Main
     where core.OnDat(GetTekDate(), x.BegDat, x.EndDat) order by x.BegDat desc nulls last, x.ID desc limit 1),
  z as (
    select x.Dolja_Up, x.Dolja_Down from ArObj_Dolja x join o on x.Key_ID = o.ArObj_ID
     where core.OnDat(GetTekDate(), x.BegDat, x.EndDat) order by x.BegDat desc nulls last, x.ID desc limit 1)
  select t.ID, t.FullName::varchar, t.INN::varchar, t.SpOrgF_ID::integer, b.SpOwner_ID, b.FullName::varchar, k.Val,
         d.DogNum::varchar, d.DogDat, d.BegDat, d.PlanEndDat, d.EndDat, p.ArSum, p.ArLgotSum, d.SpArDogType_ID::integer,
         h.SpUNPThreme_ID, r.SpAdrType_ID::integer, r.SpArea_ID, r.SpGorod_ID, r.SpNP_ID, r.PostIndex::varchar,
         r.SpRai_ID, r.SpStreet_ID, r.Dom::varchar, r.Litera::varchar, r.Korpus::varchar, r.Kv::varchar,
         r.AdrOther::varchar, d.SpKBK_ID, o.Obj_ID, l.SpKvartal_ID, l.KNum::varchar, z.Dolja_Up, z.Dolja_Down
    from d left join o on true left join t on true left join b on true left join r on true left join k on true
    left join p on true left join h on true left join z on true left join Land l on l.ID = o.Obj_ID
$$;

create function public.GetArCommonInfo(v_ardogid integer)
  returns table (ArID integer, ArName varchar, INN varchar, SpOrgF_ID integer, BalID integer, BalName varchar,
                 s numeric, DogNum varchar, DogDat timestamp, DogBegDat timestamp, DogPlanEndDat timestamp,
                 DogEndDat timestamp, TekArSum numeric, TekArLgotSum numeric, MainSpArDogType_ID integer,
                 SpUNPThreme_ID integer, SpAdrType_ID integer, SpArea_ID integer, SpGorod_ID integer, SpNP_ID integer,
                 PostIndex varchar, SpRai_ID integer, SpStreet_ID integer, Dom varchar, Litera varchar, Korpus varchar,
                 Kv varchar, AdrOther varchar)
  language sql stable
as $$
  select i.ArID, i.ArName, i.INN, i.SpOrgF_ID, i.BalID, i.BalName, i.s, i.DogNum, i.DogDat, i.DogBegDat,
         i.DogPlanEndDat, i.DogEndDat, i.TekArSum, i.TekArLgotSum, i.DogType, i.SpUNPThreme_ID, i.SpAdrType_ID,
         i.SpArea_ID, i.SpGorod_ID, i.SpNP_ID, i.PostIndex, i.SpRai_ID, i.SpStreet_ID, i.Dom, i.Litera, i.Korpus, i.Kv,
         i.AdrOther
    from core.DogCommonInfo(v_ardogid, false) i
$$;

-- The main contract of an additional agreement, 0 for a main contract or an unknown ID; land leases
-- when v_forland is 1.
create function public.GetDogParentID(v_ardogid integer, v_forland integer)
  returns integer
  language sql stable
as $$
  select coalesce((select case when a.IsDopSogl <> 0 then coalesce(a.Parent_ID, a.Main_ID, 0) else 0 end
                     from Arenda a where v_forland <> 1 and a.ID = v_ardogid
                   union all
                   select case when a.IsDopSogl <> 0 then coalesce(a.Parent_ID, a.Main_ID, 0) else 0 end
                     from LArenda a where v_forland = 1 and a.ID = v_ardogid
                   limit 1), 0)
$$;

create function public.GetLArCommonInfo(v_ardogid integer)
  returns table (SpKBK_ID integer, Obj_ID integer, ArID integer, ArName varchar, INN varchar, SpOrgF_ID integer,
                 BalID integer, BalName varchar, s numeric, DogNum varchar, DogDat timestamp, DogBegDat timestamp,
                 DogPlanEndDat timestamp, DogEndDat timestamp, SpLArDogType_ID integer, SpUNPThreme_ID integer,
                 TekArSum numeric, TekArLgotSum numeric, SpKvartal_ID integer, KNum varchar, Dolja_UP numeric,
                 Dolja_Down numeric, SpAdrType_ID integer, SpArea_ID integer, SpGorod_ID integer, SpNP_ID integer,
                 PostIndex varchar, SpRai_ID integer, SpStreet_ID integer, Dom varchar, Litera varchar, Korpus varchar,
                 Kv varchar, AdrOther varchar)
  language sql stable
as $$
  select i.SpKBK_ID, i.Obj_ID, i.ArID, i.ArName, i.INN, i.SpOrgF_ID, i.BalID, i.BalName, i.s, i.DogNum, i.DogDat,
         i.DogBegDat, i.DogPlanEndDat, i.DogEndDat, i.DogType, i.SpUNPThreme_ID, i.TekArSum, i.TekArLgotSum,
         i.SpKvartal_ID, i.KNum, i.Dolja_UP, i.Dolja_Down, i.SpAdrType_ID, i.SpArea_ID, i.SpGorod_ID, i.SpNP_ID,
         i.PostIndex, i.SpRai_ID, i.SpStreet_ID, i.Dom, i.Litera, i.Korpus, i.Kv, i.AdrOther
    from core.DogCommonInfo(v_ardogid, true) i
$$;

-- The current objects of a sale contract go to the archive with the reason given (0: the constant's),
-- each audited and logged in the name of the user given; v_res counts them.
create function public.SetArhForActualObjOfDog(v_ardogid integer, v_dat timestamp, v_forland integer,
                                               v_spreason_id integer, inout v_res integer,
                                               v_user_id integer default null)
  language plpgsql
as $$
declare
  v_reason integer := v_spreason_id;
  v_user integer := v_user_id;
  o record;
begin
  v_res := 0;
  if coalesce(v_reason, 0) = 0 then
    v_reason := nullif(trim(GetConst(case when v_forland = 1 then 'LSpArhReasonIDForVikup'
                                          else 'SpArhReasonIDForVikup' end, '')), '')::integer;
  end if;
  if v_reason is null or not exists (select 1 from SpArhReason r where r.ID = v_reason) then
    return;
  end if;
  for o in select m.ID, m.SpState_ID from ArObj x join Appart m on m.ID = x.Obj_ID
            where v_forland <> 1 and x.Key_ID = v_ardogid and m.SpState_ID in (2, 21)
           union
           select m.ID, m.SpState_ID from ArObj x join Land m on m.ID = x.Obj_ID
            where v_forland = 1 and x.Key_ID = v_ardogid and m.SpState_ID in (2, 21) loop
    if v_forland = 1 then
      update Land set SpState_ID = 3, SpArhReason_ID = v_reason, EndDat = v_dat, LastAccess = now() where ID = o.ID;
    else
      update Appart set SpState_ID = 3, SpArhReason_ID = v_reason, EndDat = v_dat, LastAccess = now() where ID = o.ID;
    end if;
    perform core.AuditChange(case when v_forland = 1 then 'Land' else 'Appart' end, o.ID, o.ID, v_user,
                             array['SpState_ID', 'SpArhReason_ID'], array[o.SpState_ID::varchar, null],
                             array['3', v_reason::varchar]);
    perform spUserOper(o.ID, v_user, 2, now()::timestamp,
                       'Автоматическая сдача объекта в архив при актуализации договора купли-продажи', null,
                       o.SpState_ID, null, null);
    v_res := v_res + 1;
  end loop;
end
$$;
