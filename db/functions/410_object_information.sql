-- Summary facts of an accounting object that the cards ask for without opening a list: its address as
-- text, its building, premises and plot summaries, the date it became municipal property, and the
-- small look-ups the server answers with one value.

-- The address of an object (the first live address row of the kind) as text, as a row of its own. Result types
-- 2, 3 and 10 (maps, plot lists) leave out the post index, the flat and the room. A plain SQL set so that a list's
-- text that takes it in a column's sub-select has it planned into the list: called once a row as a function, it
-- cost a register of 10 000 contracts 0.1 ms a row for its two addresses.
create function core.AdrText(v_objid integer, v_restype integer, v_spadrtypeid integer)
  returns table (AdrText varchar)
  language sql stable
as $$
  select concat_ws(', ',
           case when coalesce(v_restype, 0) not in (2, 3, 10) then a.PostIndex::varchar end,
           nullif(concat_ws(' ', gp.Prefix, g.Name), ''),
           nullif(concat_ws(' ', np.Prefix, n.Name), ''),
           nullif(concat_ws(' ', sp.Prefix, s.Name), ''),
           'д. ' || nullif(trim(a.Dom), ''), nullif(trim(a.Litera), ''), 'корп. ' || nullif(trim(a.Korpus), ''),
           case when coalesce(v_restype, 0) not in (2, 3, 10) then 'кв. ' || nullif(trim(a.Kv), '') end,
           case when coalesce(v_restype, 0) not in (2, 3, 10) then 'ком. ' || nullif(trim(a.Room), '') end,
           nullif(trim(a.AdrOther), ''))::varchar
    from Adr a
    left join SpGorod g on g.ID = a.SpGorod_ID
    left join SpGorodPrefix gp on gp.ID = g.SpGorodPrefix_ID
    left join SpNP n on n.ID = a.SpNP_ID
    left join SpGorodPrefix np on np.ID = n.SpGorodPrefix_ID
    left join SpStreet s on s.ID = a.SpStreet_ID
    left join SpStreetPrefix sp on sp.ID = s.SpStreetPrefix_ID
   where a.Key_ID = v_objid and a.SpAdrType_ID = coalesce(v_spadrtypeid, 0) and coalesce(a.IsDel, 'N') <> 'Y'
   order by a.ID
   limit 1
$$;

-- The same as one value. In PL/pgSQL so that the connection keeps its plan: the cards and the reports call it in
-- their columns, and an SQL function's body is planned anew in every statement that calls it. One plan serves
-- every key, made at the first call rather than for each of the first five.
create function public.RepGetAdrStrEx(v_objid integer, v_restype integer, v_spadrtypeid integer default 0)
  returns varchar
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (select t.AdrText from core.AdrText(v_objid, v_restype, v_spadrtypeid) t);
end
$$;

create function public.GetCardAdrStr(v_cardid integer, v_spadrtypeid integer, v_restype integer) returns varchar
  language sql stable
  as $$ select RepGetAdrStrEx(v_cardid, v_restype, v_spadrtypeid) $$;

-- The date the object became municipal property: the earliest document of direction 5, else of
-- direction 1; for a land lease, the documents of its objects.
create function public.GetMunDat(v_id integer) returns timestamp
  language sql stable
as $$
  select coalesce(min(d.DDoc) filter (where d.SpDocNapr_ID = 5), min(d.DDoc) filter (where d.SpDocNapr_ID = 1))
    from Docs d
   where case when exists (select 1 from LArenda l where l.ID = v_id)
              then d.Key_ID in (select o.Obj_ID from ArObj o where o.Key_ID = v_id)
              else d.Key_ID = v_id end
$$;

-- The columns of an address row the summaries give, null when there is none.
create type core.ObjAddress as (SpAdrType_ID integer, SpArea_ID integer, SpGorod_ID integer, SpNP_ID integer,
                                PostIndex integer, SpRai_ID integer, SpStreet_ID integer, Dom varchar,
                                Litera varchar, Korpus varchar, Kv varchar, AdrOther varchar);

create function core.MainAddress(v_key_id integer) returns core.ObjAddress
  language sql stable
as $$
  select row(a.SpAdrType_ID, a.SpArea_ID, a.SpGorod_ID, a.SpNP_ID, a.PostIndex, a.SpRai_ID, a.SpStreet_ID, a.Dom,
             a.Litera, a.Korpus, a.Kv, a.AdrOther)::core.ObjAddress
    from Adr a where a.Key_ID = v_key_id and a.SpAdrType_ID = 0 and coalesce(a.IsDel, 'N') <> 'Y'
   order by a.ID limit 1
$$;

-- The building given, or the building of the premises given, with its main address.
create function public.GetBuildInfo(v_objid integer)
  returns table (Build_ID integer, Build_Year integer, Total_S numeric, K_Terr numeric, SpAdrType_ID integer,
                 SpArea_ID integer, SpGorod_ID integer, SpNP_ID integer, PostIndex integer, SpRai_ID integer,
                 SpStreet_ID integer, Dom varchar, Litera varchar, Korpus varchar, Kv varchar, AdrOther varchar)
  language sql stable
as $$
  select b.ID, b.Build_Year::integer, b.Total_S::numeric, b.K_Terr::numeric, (core.MainAddress(b.ID)).*
    from Build b
   where b.ID = v_objid or b.ID = (select p.Build_ID from Appart p where p.ID = v_objid)
   order by b.ID = v_objid desc
   limit 1
$$;

-- The current area (coefficient 1) and balance holder (owner kind 1) of a card.
create function core.CurrentArea(v_key_id integer, v_island boolean) returns numeric
  language sql stable
as $$
  select sum(k.Val)::numeric from AllKoefView k
   where k.Key_ID = v_key_id and k.IsLand = case when v_island then 'Y' else 'N' end and k.SpKoef_ID = 1
     and k.Arenda_ID is null and k.ArObj_ID is null and coalesce(k.IsDel, 'N') <> 'Y'
     and GetTekDate() between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
$$;

create function public.GetAppartInfo(v_appartid integer)
  returns table (Main_ID integer, Parent_ID integer, SpReestr_ID integer, s numeric, BalID integer, BalName varchar,
                 Location varchar, Land_ID integer, Build_Year integer, SpAdrType_ID integer, SpArea_ID integer,
                 SpGorod_ID integer, SpNP_ID integer, PostIndex integer, SpRai_ID integer, SpStreet_ID integer,
                 Dom varchar, Litera varchar, Korpus varchar, Kv varchar, AdrOther varchar, IsSMBusiness varchar)
  language sql stable
as $$
  select p.Main_ID, p.Parent_ID, p.SpReestr_ID::integer, core.CurrentArea(p.ID, false), b.SpOwner_ID,
         u.FullName::varchar, p.Location::varchar, p.Land_ID, p.Build_Year::integer, (core.MainAddress(p.ID)).*,
         p.IsSMBusiness::varchar
    from Appart p
    left join SysOwnersBalansTekView b on b.Key_ID = p.ID
    left join UrFiz u on u.ID = b.SpOwner_ID
   where p.ID = v_appartid
$$;

-- The plot with its main address, area, current registry number, land user (owner kind 1) and
-- sub-register.
create function public.GetLandInfo(v_landid integer)
  returns table (SpState_ID integer, SpKvartal_ID integer, KNum varchar, Kadastr varchar, S numeric,
                 SpAdrType_ID integer, SpArea_ID integer, SpGorod_ID integer, SpNP_ID integer, PostIndex integer,
                 SpRai_ID integer, SpStreet_ID integer, Dom varchar, Litera varchar, Korpus varchar, Kv varchar,
                 AdrOther varchar, IsSMBusiness varchar, Descript varchar, NReestr varchar, DReestr timestamp,
                 BalID integer, BalName varchar, SpPodReestr_ID integer)
  language sql stable
as $$
  select l.SpState_ID::integer, l.SpKvartal_ID, l.KNum::varchar, l.Kadastr::varchar, core.CurrentArea(l.ID, true),
         (core.MainAddress(l.ID)).*, l.IsSMBusiness::varchar, l.Descript::varchar, n.NReestr::varchar,
         n.DReestr::timestamp, b.SpOwner_ID, u.FullName::varchar, pr.SpPodReestr_ID::integer
    from Land l
    left join SysOwnersBalansTekView b on b.Key_ID = l.ID
    left join UrFiz u on u.ID = b.SpOwner_ID
    left join lateral (
      select r.NReestr, r.DReestr from NReestr r
       where r.Key_ID = l.ID
         and GetTekDate() between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')
       order by r.BegDat desc nulls last, r.ID desc limit 1) n on true
    left join lateral (
      select p.SpPodReestr_ID from PodReestr p
       where p.Key_ID = l.ID
         and GetTekDate() between coalesce(p.BegDat, timestamp '1900-01-01') and coalesce(p.EndDat, timestamp '2079-01-01')
       order by p.BegDat desc nulls last, p.ID desc limit 1) pr on true
   where l.ID = v_landid
$$;

-- The subjects and the objects of the contracts of a registration request, as text.
create function public.GetRegRosreestrDogSubj(v_regrosreestr_id integer) returns varchar
  language sql stable
as $$
  select string_agg(distinct u.FullName, '; ')
    from RegRosreestrDog r join ArSubj s on s.Key_ID = r.Arenda_ID join UrFiz u on u.ID = s.Subj_ID
   where r.RegRosreestr_ID = v_regrosreestr_id and coalesce(s.IsDel, 'N') <> 'Y'
$$;

create function public.GetRegRosreestrDogObj(v_regrosreestr_id integer) returns varchar
  language sql stable
as $$
  select string_agg(distinct coalesce(nullif(RepGetAdrStrEx(o.Obj_ID, 0, 0), ''), v.FullName), '; ')
    from RegRosreestrDog r join ArObj o on o.Key_ID = r.Arenda_ID left join AllObjectsView v on v.ID = o.Obj_ID
   where r.RegRosreestr_ID = v_regrosreestr_id and coalesce(o.IsDel, 'N') <> 'Y'
$$;

-- The addresses of the objects of a housing transfer, the main object first.
create function public.GetTransferGNGAdr(v_transfergng_id integer) returns varchar
  language sql stable
as $$
  select string_agg(a, '; ' order by o.IsOsn = 'Y' desc, o.ID)
    from ObjTransferGNG o cross join lateral (select nullif(RepGetAdrStrEx(o.Obj_ID, 0, 0), '') as a) x
   where o.Key_ID = v_transfergng_id and a is not null
$$;

-- The one-value answers of the server's object methods.
create function core.ObjAdrStr(v_objid integer, v_restype integer, v_spadrtypeid integer) returns varchar
  language sql stable
  as $$ select coalesce(trim(RepGetAdrStrEx(v_objid, v_restype, v_spadrtypeid)), '') $$;

create function core.CardAdrStr(v_cardid integer, v_spadrtypeid integer, v_restype integer) returns varchar
  language sql stable
  as $$ select coalesce(GetCardAdrStr(v_cardid, v_spadrtypeid, v_restype), '') $$;

create function core.ObjReestrID(v_id integer) returns integer
  language sql stable
  as $$ select coalesce((select r.JointSpReestr_ID from AllReestrTableView r where r.ID = v_id limit 1), 0) $$;

create function core.IsObj(v_id integer) returns integer
  language sql stable
  as $$ select case when exists (select 1 from AllIDView where ID = v_id) then 1 else 0 end $$;

-- 1 when premises other than this one and outside its main object already carry the number; premises
-- without a main object count too.
create function core.CheckNReestr(v_id integer, v_main_id integer, v_nreestr varchar) returns integer
  language sql stable
as $$
  select case when coalesce(v_nreestr, '') <> '' and exists (
           select 1 from Appart m join NReestr n on n.Key_ID = m.ID
            where trim(n.NReestr) = v_nreestr and m.ID <> v_id and m.Main_ID is distinct from v_main_id)
         then 1 else 0 end
$$;

-- 0 when a coefficient of a part of the premises cites the document.
create function core.CanDelPartsKoefDoc(v_appart_id integer, v_docs_id integer) returns integer
  language sql stable
as $$
  select case when exists (select 1 from Parts p join Koef k on k.Key_ID = p.ID
                            where p.Key_ID = v_appart_id and k.Docs_ID = v_docs_id) then 0 else 1 end
$$;

-- The current leased area (coefficient 3) of the parts of a lease.
create function core.GetTekPartsS(v_arenda_id integer) returns double precision
  language sql stable
as $$
  select coalesce(sum(k.Val), 0)::double precision
    from Parts p join Koef k on k.Key_ID = p.ID
   where p.Arenda_ID = v_arenda_id and k.SpKoef_ID = 3
     and GetTekDate() between coalesce(k.BegDat, timestamp '1900-01-01') and coalesce(k.EndDat, timestamp '2079-01-01')
$$;
