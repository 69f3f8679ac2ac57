-- The resettlement of a residential house: its flats and rooms grouped by their residents, with the
-- areas, the housing norm and the money of the region, the city and the resettlement fund.

-- The kind of the latest approved transfer of premises (state 2) that holds the object, the latest
-- being the one with the latest decision document; null when there is none.
create function public.GetTransferGNGType(v_obj_id integer)
returns integer
language sql stable
as $$
  select t.TransferType
    from TransferGNG t
    join ObjTransferGNG o on o.Key_ID = t.ID and o.Obj_ID = v_obj_id
    left join lateral (select max(d.DDoc) as DDoc
                         from Docs d
                         join SpDocNapr n on n.ID = d.SpDocNapr_ID and n.WorkName = 'TransferGNG_Entitlement'
                        where d.Key_ID = t.ID and coalesce(d.IsDel, 'N') <> 'Y') d on true
   where t.SpTransferGNGState_ID = 2
   order by d.DDoc desc nulls last, t.ID desc
   limit 1
$$;

-- An object's own coefficient of a kind (not a contract's) valid on a day: the latest begun.
create function core.ObjKoefOnDat(v_key_id integer, v_spkoef_id integer, v_dat date) returns numeric
language sql stable
as $$
  select k.Val from Koef k
   where k.Key_ID = v_key_id and k.SpKoef_ID = v_spkoef_id and k.Arenda_ID is null and coalesce(k.IsDel, 'N') <> 'Y'
     and coalesce(k.BegDat::date, v_dat) <= v_dat and coalesce(k.EndDat::date, v_dat) >= v_dat
   order by k.BegDat desc nulls last, k.ID desc
   limit 1
$$;

-- The resettlement rows of a house (kind 0): one row per group of residents, contract, transfer kind
-- and owner type over the flats (direct children of the house without children) and their rooms.
create function public.ResettlementBuilding(v_house_id integer, v_kind integer)
returns table (ID integer, ObjIDList varchar(8000), OwnerIDList varchar(8000), OwnerNameList varchar(8000),
               OwnerType integer, IsRelocated varchar(1), Kv varchar(8000), RoomsCount integer,
               LS numeric(19,8), S numeric(19,8), TransferGNGType integer, FamilyComposition integer,
               SNIP numeric(19,8), DifferenceSNIP numeric(19,8), Obl numeric(18,2), Gorod numeric(18,2),
               OblSNIP numeric(18,2), GorodSNIP numeric(18,2), TotalToSNIP numeric(18,2), GorodDop numeric(18,2),
               GrantedS numeric(19,8), OccupiedSSum numeric(18,2), FondSum numeric(18,2), GrantedSSum numeric(18,2),
               AdditionalSum numeric(18,2), OneSMHCost numeric(19,8), Arenda_ID integer)
language plpgsql stable
as $$
#variable_conflict use_column
declare
  v_tek date := GetTekDate();
  v_k_living integer := (select k.ID from SpKoef k where k.WorkName = 'LivingSquare' order by k.ID limit 1);
  v_k_rooms integer := (select k.ID from SpKoef k where k.WorkName = 'QuantityRooms' order by k.ID limit 1);
  v_k_cost integer := (select k.ID from SpKoef k where k.WorkName = 'OneSMHCost' order by k.ID limit 1);
  v_k_percent integer := (select k.ID from SpKoef k where k.WorkName = 'RB_PercentOfCost' order by k.ID limit 1);
  v_c_rooms integer := (select c.ID from SpCode c where c.WorkName = 'QuantityRooms' order by c.ID limit 1);
  v_owner integer := (select t.ID from SpOwnerType t where t.WorkName = 'Owner' order by t.ID limit 1);
  v_nanimatel integer := (select t.ID from SpOwnerType t where t.WorkName = 'Nanimatel' order by t.ID limit 1);
  v_mena integer := (select t.ID from SpArType t where t.WorkName = 'Mena' order by t.ID limit 1);
  v_cost numeric;
  v_percent numeric;
begin
  v_cost := core.ObjKoefOnDat(v_house_id, v_k_cost, v_tek);
  v_percent := coalesce(core.ObjKoefOnDat(v_house_id, v_k_percent, v_tek), 0);
  return query
  with objs as (
    -- flats without rooms directly under the house, and the rooms of such flats
    select a.ID as Obj_ID, a.SpState_ID, (a.Parent_ID = v_house_id) as IsFlat,
           case when a.Parent_ID = v_house_id then a.ID else a.Parent_ID end as Flat_ID
      from Appart a
     where a.MainObj_ID = v_house_id and coalesce(a.IsDel, 'N') <> 'Y'
       and ((a.Parent_ID = v_house_id
             and not exists (select 1 from Appart c where c.Parent_ID = a.ID and coalesce(c.IsDel, 'N') <> 'Y'))
            or exists (select 1 from Appart p where p.ID = a.Parent_ID and p.Parent_ID = v_house_id))
  ),
  sr as (
    select o.Obj_ID, r.ID as Arenda_ID
      from objs o
      join ArObj x on x.Obj_ID = o.Obj_ID and coalesce(x.IsDel, 'N') <> 'Y'
      join Arenda r on r.ID = x.Arenda_ID
     where r.SpState_ID in (2, 21, 3)
       and ((r.SpArDogType_ID = 183 and x.FromTo) or r.SpArDogType_ID in (133, 186))
  ),
  nr as (
    select o.Obj_ID, r.ID as Arenda_ID
      from objs o
      join ArObj x on x.Obj_ID = o.Obj_ID and coalesce(x.IsDel, 'N') <> 'Y'
      join Arenda r on r.ID = x.Arenda_ID
     where r.SpState_ID in (2, 21, 3) and x.FromTo and r.SpArDogType_ID in (161, 159) and r.SpArType_ID = v_mena
       and not exists (select 1 from sr where sr.Obj_ID = o.Obj_ID)
  ),
  -- one line per object, per contract for the resettled ones
  kinds as (
    select distinct sr.Obj_ID, sr.Arenda_ID, 1 as OType, true as Resettled from sr
    union all
    select distinct nr.Obj_ID, nr.Arenda_ID, 2, true from nr
    union all
    select o.Obj_ID, null::integer, case when o.SpState_ID in (2, 21) then 2 else 1 end, false
      from objs o
     where not exists (select 1 from sr where sr.Obj_ID = o.Obj_ID) and not exists (select 1 from nr where nr.Obj_ID = o.Obj_ID)
  ),
  lines as (
    select k.Obj_ID, k.Arenda_ID, k.OType, o.Flat_ID,
           coalesce((select string_agg(p.ID::text || ';', '' order by p.ID) from (select distinct w.SpOwner_ID as ID from Owners w
                       where w.Key_ID = k.Obj_ID and w.SpOwner_ID is not null and coalesce(w.IsDel, 'N') <> 'Y'
                         and w.SpOwnerType_ID = case when k.OType = 1 then v_owner else v_nanimatel end
                         and coalesce(w.BegDat::date, v_tek) <= v_tek and coalesce(w.EndDat::date, v_tek) >= v_tek) p), '') as Owners,
           coalesce((select string_agg(u.Name, '; ' order by u.Name) from UrFiz u
                      where u.ID in (select w.SpOwner_ID from Owners w
                       where w.Key_ID = k.Obj_ID and coalesce(w.IsDel, 'N') <> 'Y'
                         and w.SpOwnerType_ID = case when k.OType = 1 then v_owner else v_nanimatel end
                         and coalesce(w.BegDat::date, v_tek) <= v_tek and coalesce(w.EndDat::date, v_tek) >= v_tek)), '') as Names,
           case when not o.IsFlat then 1
                when k.Resettled then round(core.ObjKoefOnDat(k.Obj_ID, v_k_rooms, v_tek))::integer
                else (select case when trim(c.Val) ~ '^[0-9]+$' then trim(c.Val)::integer end from Code c
                       where c.Key_ID = k.Obj_ID and c.SpCode_ID = v_c_rooms and coalesce(c.IsDel, 'N') <> 'Y'
                       order by c.BegDat desc nulls last, c.ID desc limit 1)
           end as Rooms,
           core.ObjKoefOnDat(k.Obj_ID, v_k_living, v_tek) as LS,
           core.ObjKoefOnDat(k.Obj_ID, 1, v_tek) as S,
           GetTransferGNGType(k.Obj_ID) as TType
      from kinds k
      join objs o on o.Obj_ID = k.Obj_ID
  ),
  -- the same residents within a flat make one line
  flats as (
    select string_agg(l.Obj_ID::text || ';', '' order by l.Obj_ID) as Objs, l.Owners, min(l.Names) as Names, l.TType,
           l.OType, l.Arenda_ID, sum(l.Rooms) as Rooms, sum(l.LS) as LS, sum(l.S) as S
      from lines l
     group by l.Flat_ID, l.Owners, l.TType, l.OType, l.Arenda_ID
  ),
  -- and over the house, one row
  house as (
    select replace(string_agg(f.Objs, '' order by f.Objs), ';;', ';') as Objs, f.Owners, f.Names, f.TType, f.OType,
           f.Arenda_ID, sum(f.Rooms)::integer as Rooms, sum(f.LS) as LS, sum(f.S) as S
      from flats f
     group by f.Owners, f.Names, f.TType, f.Arenda_ID, f.OType
  ),
  numbered as (
    select (row_number() over (order by h.Names, h.Objs))::integer as N, h.*,
           string_to_array(rtrim(h.Objs, ';'), ';')::integer[] as ObjIDs,
           case when h.Owners = '' then array[]::integer[] else string_to_array(rtrim(h.Owners, ';'), ';')::integer[] end as OwnerIDs
      from house h
  ),
  calc as (
    select n.*,
           (select string_agg(z.Txt, '; ' order by z.HasRooms, z.KvNum nulls last, z.KvText)
              from (select f.Flat_ID,
                           bool_or(not f.IsFlat) as HasRooms,
                           coalesce(max(ad.Kv), max(ra.Kv)) as KvText,
                           nullif(regexp_replace(coalesce(max(ad.Kv), max(ra.Kv), ''), '[^0-9]', '', 'g'), '')::numeric as KvNum,
                           coalesce(max(ad.Kv), max(ra.Kv), '')
                             || case when bool_or(not f.IsFlat)
                                     then ' (ком. ' || string_agg(ra.Room, ', ' order by ra.Room) || ')' else '' end as Txt
                      from objs f
                      left join Adr ra on ra.Key_ID = f.Obj_ID and ra.SpAdrType_ID = 0 and coalesce(ra.IsDel, 'N') <> 'Y'
                      left join Adr ad on ad.Key_ID = f.Flat_ID and ad.SpAdrType_ID = 0 and coalesce(ad.IsDel, 'N') <> 'Y'
                     where f.Obj_ID = any (n.ObjIDs)
                     group by f.Flat_ID) z) as KvList,
           (select count(distinct replace(coalesce(p.Fm, '') || coalesce(p.Im, '') || coalesce(p.Ot, '')
                                          || coalesce(to_char(p.DatR, 'YYYYMMDD'), ''), ' ', ''))
              from (select case when u.ID is null then fm.Fm else u.SurName end as Fm,
                           case when u.ID is null then fm.Im else u.FirstName end as Im,
                           case when u.ID is null then fm.Ot else u.Patronymic end as Ot,
                           case when u.ID is null then fm.DatR else u.DatR end as DatR
                      from Family fm
                      left join UrFiz u on u.ID = fm.UrFiz_ID
                     where fm.Key_ID = any (n.OwnerIDs)
                    union all
                    select u.SurName, u.FirstName, u.Patronymic, u.DatR from UrFiz u where u.ID = any (n.OwnerIDs)) p)::integer
             as Family,
           (select sum(core.ObjKoefOnDat(x.Obj_ID, 1, coalesce(r.DogDat::date, v_tek)))
              from ArObj x
              join Arenda r on r.ID = x.Arenda_ID
             where x.Arenda_ID = n.Arenda_ID and not coalesce(x.FromTo, false) and coalesce(x.IsDel, 'N') <> 'Y') as GivenS
      from numbered n
  ),
  norms as (
    select c.*,
           coalesce(case when c.Arenda_ID is not null then c.GivenS end,
                    case c.Rooms when 1 then greatest(c.S, 40) when 2 then greatest(c.S, 55) when 3 then greatest(c.S, 70)
                                 else case when c.Rooms > 3 then greatest(c.S, 90) end end) as Granted,
           case c.Rooms when 1 then case when c.S < 38 then 28 else c.S end
                        when 2 then case when c.S < 53 then 44 else c.S end
                        when 3 then case when c.S < 65 then 56 else c.S end
                        when 4 then case when c.S < 77 then 70 else c.S end
                        when 5 then case when c.S < 96 then 84 else c.S end
                        when 6 then case when c.S < 103 then 103 else c.S end end as Norm,
           c.S * v_cost as Occupied
      from calc c
  ),
  money as (
    select m.*, greatest(coalesce(m.Norm - m.S, 0), 0) as Diff, m.Occupied / 100 * v_percent as Fond
      from norms m
  )
  select m.N, m.Objs::varchar(8000), m.Owners::varchar(8000), m.Names::varchar(8000), m.OType,
         (case when m.Arenda_ID is not null then 'Y' else 'N' end)::varchar(1), m.KvList::varchar(8000), m.Rooms,
         m.LS::numeric(19,8), m.S::numeric(19,8), m.TType, m.Family, m.Norm::numeric(19,8), m.Diff::numeric(19,8),
         round((m.Occupied - m.Fond) / 2, 2)::numeric(18,2), trunc((m.Occupied - m.Fond) / 2, 2)::numeric(18,2),
         round(v_cost * m.Diff / 2, 2)::numeric(18,2), trunc(v_cost * m.Diff / 2, 2)::numeric(18,2),
         (m.Norm * v_cost)::numeric(18,2), (m.Granted * v_cost - m.Norm * v_cost)::numeric(18,2), m.Granted::numeric(19,8),
         m.Occupied::numeric(18,2), m.Fond::numeric(18,2), (m.Granted * v_cost)::numeric(18,2),
         (m.Granted * v_cost - m.S * v_cost)::numeric(18,2), v_cost::numeric(19,8), m.Arenda_ID
    from money m
   order by m.N;
end
$$;
