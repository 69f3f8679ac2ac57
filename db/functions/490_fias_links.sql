-- Links between the address register's objects and the local address books. An address row keeps
-- local ids only: each function finds the local row made from a register object by its key (AOGUID,
-- OKATO for rural settlements and town districts, HOUSEGUID for houses), creates it from the given
-- values when there is none, and otherwise, without given values or with the hierarchy check, looks
-- the object up in the register's copy (schema fias) and links its parents first. The result is the
-- in-out id; an object whose parent chain cannot be resolved gives null.

-- True when any of the values is set (a blank text counts as not set).
create function fias.AnyGiven(variadic v_values text[]) returns boolean
  language sql immutable
  as $$select exists (select 1 from unnest(v_values) v where nullif(btrim(v), '') is not null)$$;

-- A row id of a local book, or the exception naming the book.
create function fias.RequireBookRow(v_table text, v_id integer) returns void
  language plpgsql stable
as $$
declare
  found_it boolean;
begin
  if v_id is null then
    return;
  end if;
  execute format('select exists (select 1 from %I where ID = $1)', lower(v_table)) into found_it using v_id;
  if not found_it then
    raise exception 'Запись с ID = % отсутствует в справочнике %!', v_id, v_table;
  end if;
end
$$;

-- A prefix id the local prefix book holds; another value would break the reference, so it is dropped.
create function fias.KnownPrefix(v_table text, v_id text) returns integer
  language plpgsql stable
as $$
declare
  id integer;
  found_it boolean;
begin
  if nullif(btrim(v_id), '') is null or btrim(v_id) !~ '^-?[0-9]+$' then
    return null;
  end if;
  id := btrim(v_id)::integer;
  execute format('select exists (select 1 from %I where ID = $1)', lower(v_table)) into found_it using id;
  return case when found_it then id end;
end
$$;

-- The prefix word of an area: the trimmed, lower-cased name of its prefix row.
create function fias.AreaPrefixWord(v_spadrprefix_id integer) returns text
  language sql stable
  as $$select coalesce((select lower(btrim(Name)) from SpAdrPrefix where ID = v_spadrprefix_id), '')$$;

-- The short name of an area: the prefix in front for the areas whose names read so, behind otherwise.
create function fias.GetCorrectAreaName(v_offname varchar, v_spadrprefix_id integer, v_aoguid varchar default null)
  returns varchar
  language plpgsql stable
as $$
declare
  pfx text := fias.AreaPrefixWord(v_spadrprefix_id);
begin
  if pfx = 'республика' then
    pfx := 'Республика';
  end if;
  if lower(v_aoguid) in ('d8327a56-80de-4df2-815c-4f6ab1224c50', '6f2cbfd8-692a-4ee4-9b16-067210bde3fc',
      'a84ebed3-153d-4ba9-8532-8bdf879e1f5a', '5c48611f-5de6-4771-9695-7e36a4e7529d', '0bb7fa19-736d-49cf-ad0e-9774c4dae09b',
      'b2d8cd20-cabc-4deb-afad-f3c4b4d55821', '491cde9d-9d76-4591-ab46-ea93c079e686', '248d8071-06e1-425e-a1cf-d1ff4c4a14a8',
      'c20180d9-ad9c-46d1-9eff-d60bc424592a', 'de2cbfdf-9662-44a4-a4a4-8ad237ae4a3e', '37a0c60a-9240-48b5-a87f-0d8c86cdb6e1',
      'c225d3db-1db6-4063-ace0-b3fe9ea3805f', 'de459e9c-2933-4923-83d1-9c64cfd7a817', '0c089b04-099e-4e0e-955a-6bf1ce525f1a',
      '026bc56f-3731-48e9-8245-655331f596c0', '8d3f1d35-f0f4-41b5-b5b7-e7cadf3e7bd7') then
    return pfx || ' ' || coalesce(v_offname, '');
  end if;
  return coalesce(v_offname, '') || ' ' || pfx;
end
$$;

-- One composition of the full-name patterns from an area's own, parent and grandparent parts; null
-- when a part it needs is empty.
create function fias.AreaPattern(v_n integer, o text, p text, po text, pp text, go text, gp text) returns text
  language plpgsql immutable
as $$
declare
  parts text[];
  halves text[];
  m constant text := 'муниципальный';
  x text;
  w text;
  val text;
  half text;
begin
  halves := case v_n
    when 1 then array['o p'] when 2 then array['p o'] when 3 then array['o m p']
    when 4 then array['po pp', 'o p'] when 5 then array['po pp', 'p o'] when 6 then array['po pp', 'o m p']
    when 7 then array['o p', 'po pp'] when 8 then array['o m p', 'po pp']
    when 9 then array['po pp', 'go gp'] when 10 then array['go gp', 'po pp']
    when 11 then array['po m pp', 'go gp'] when 12 then array['go gp', 'po m pp']
    when 13 then array['po pp', 'gp go'] when 14 then array['gp go', 'po pp']
    when 15 then array['po m pp', 'gp go'] when 16 then array['gp go', 'po m pp']
    when 17 then array['po pp'] when 18 then array['pp po'] when 19 then array['po m pp']
    when 20 then array['go gp'] when 21 then array['gp go'] end;
  if halves is null then
    return null;
  end if;
  parts := '{}';
  foreach x in array halves loop
    half := '';
    foreach w in array string_to_array(x, ' ') loop
      val := case w when 'o' then o when 'p' then p when 'po' then po when 'pp' then pp
                    when 'go' then go when 'gp' then gp else m end;
      -- an empty part empties the whole composition
      if coalesce(val, '') = '' then
        return null;
      end if;
      half := half || case when half = '' then '' else ' ' end || val;
    end loop;
    parts := parts || half;
  end loop;
  return array_to_string(parts, ', ');
end
$$;

-- The full name of a new area after the pattern of the first area of the same level.
create function fias.GetCorrectAreaFullName(v_offname varchar, v_spadrprefix_id integer, v_parentguid varchar,
    v_parentokato varchar, v_arealevel integer, v_aoguid varchar default null)
  returns varchar
  language plpgsql stable
as $$
declare
  o text := btrim(coalesce(v_offname, ''));
  p text := fias.AreaPrefixWord(v_spadrprefix_id);
  po text := ''; pp text := ''; go text := ''; gp text := '';
  par SpArea%rowtype;
  gpar SpArea%rowtype;
  e SpArea%rowtype;
  ep SpArea%rowtype;
  eg SpArea%rowtype;
  en text; ef text;
  eo text; epf text; epo text := ''; epp text := ''; ego text := ''; egp text := '';
  c text;
begin
  if nullif(btrim(v_parentokato), '') is not null then
    select * into par from SpArea where OKATO = v_parentokato order by ID limit 1;
    if found then
      select * into gpar from SpArea where ID = par.Main_ID;
      if found then
        go := btrim(coalesce(gpar.OffName, '')); gp := fias.AreaPrefixWord(gpar.SpAdrPrefix_ID);
      end if;
    end if;
  else
    select * into par from SpArea where AOGUID = v_parentguid order by ID limit 1;
  end if;
  if par.ID is not null then
    po := btrim(coalesce(par.OffName, '')); pp := fias.AreaPrefixWord(par.SpAdrPrefix_ID);
  end if;

  select * into e from SpArea where AREALEVEL = v_arealevel order by ID limit 1;
  if found then
    en := btrim(coalesce(e.Name, '')); ef := btrim(coalesce(e.FullName, ''));
    if ef = en then
      return fias.GetCorrectAreaName(o, v_spadrprefix_id, v_aoguid);
    end if;
    eo := btrim(coalesce(e.OffName, '')); epf := fias.AreaPrefixWord(e.SpAdrPrefix_ID);
    select * into ep from SpArea where ID = e.Main_ID;
    if found then
      epo := btrim(coalesce(ep.OffName, '')); epp := fias.AreaPrefixWord(ep.SpAdrPrefix_ID);
      select * into eg from SpArea where ID = ep.Main_ID;
      if found then
        ego := btrim(coalesce(eg.OffName, '')); egp := fias.AreaPrefixWord(eg.SpAdrPrefix_ID);
      end if;
    end if;
    for n in 1..21 loop
      c := fias.AreaPattern(n, eo, epf, epo, epp, ego, egp);
      if c is not null and c = (case when n <= 16 then en else ef end) then
        return coalesce(fias.AreaPattern(n, o, p, po, pp, go, gp), '');
      end if;
    end loop;
  end if;
  return o || ' ' || p;
end
$$;

-- A new area row; its full name is required.
create function fias.InsertSpArea(v_name varchar, v_fullname varchar, v_offname varchar, v_main_id integer,
    v_okato varchar, v_code varchar, v_oktmo varchar, v_aoguid varchar, v_parentguid varchar, v_prefix integer,
    v_regioncode varchar, v_arealevel integer) returns integer
  language plpgsql volatile
as $$
declare
  id integer := gen.GetGenValue('SpArea');
begin
  if nullif(btrim(v_fullname), '') is null then
    raise exception 'Не удалось составить полное наименование для новой записи справочника SpArea (%)', v_offname;
  end if;
  insert into SpArea (ID, Main_ID, Name, FullName, OffName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpAdrPrefix_ID,
                      REGIONCODE, AREALEVEL, IsDel, LastAccess)
  values (id, coalesce(v_main_id, id), v_name, v_fullname, v_offname, nullif(v_okato, ''), nullif(v_code, ''),
          nullif(v_oktmo, ''), nullif(v_aoguid, ''), nullif(v_parentguid, ''), v_prefix, nullif(v_regioncode, ''),
          v_arealevel, 'N', now());
  return id;
end
$$;

create function fias.GetSpAreaID(v_aoguid varchar, inout v_sparea_id integer, v_checkhierarchy boolean default false,
    v_new_name varchar default null, v_new_okato varchar default null, v_new_code varchar default null,
    v_new_main_id integer default null, v_new_oktmo varchar default null, v_new_parentguid varchar default null,
    v_new_spadrprefix_id varchar default null, v_new_regioncode varchar default null, v_new_arealevel integer default null)
  language plpgsql volatile
as $$
declare
  v record;
  parent_id integer;
  pfx integer;
  lvl integer;
begin
  v_sparea_id := null;
  select ID into v_sparea_id from SpArea where AOGUID = v_aoguid order by ID limit 1;
  if v_sparea_id is null and fias.AnyGiven(v_new_name, v_new_okato, v_new_code, v_new_main_id::text, v_new_oktmo,
      v_new_parentguid, v_new_spadrprefix_id, v_new_regioncode, v_new_arealevel::text) then
    pfx := fias.KnownPrefix('SpAdrPrefix', v_new_spadrprefix_id);
    v_sparea_id := fias.InsertSpArea(fias.GetCorrectAreaName(v_new_name, pfx, v_aoguid),
      fias.GetCorrectAreaFullName(v_new_name, pfx, v_new_parentguid, null, v_new_arealevel, v_aoguid), v_new_name,
      v_new_main_id, v_new_okato, v_new_code, v_new_oktmo, v_aoguid, v_new_parentguid, pfx, v_new_regioncode,
      v_new_arealevel);
  end if;
  if v_sparea_id is null or v_checkhierarchy then
    select * into v from fias.SpAreaView where AOGUID = v_aoguid limit 1;
    if not found then
      v_sparea_id := null;
      return;
    end if;
    if coalesce(v.AOLEVEL, 0) <> 1 then
      parent_id := fias.GetSpAreaID(v.PARENTGUID, null, v_checkhierarchy);
      if parent_id is null then
        v_sparea_id := null;
        return;
      end if;
    end if;
    if v_sparea_id is null then
      pfx := fias.KnownPrefix('SpAdrPrefix', v.PREFIX_ID);
      lvl := case v.AOLEVEL when 1 then 1 when 3 then 2 end;
      v_sparea_id := fias.InsertSpArea(fias.GetCorrectAreaName(v.NAME, pfx, v.AOGUID),
        fias.GetCorrectAreaFullName(v.NAME, pfx, v.PARENTGUID, null, lvl, v.AOGUID), v.NAME, parent_id, v.OKATO, v.CODE,
        v.OKTMO, v.AOGUID, v.PARENTGUID, pfx, v.REGIONCODE, lvl);
    end if;
  end if;
end
$$;

create function fias.GetSpAreaSelsovetID(v_okato varchar, inout v_sparea_id integer, v_new_name varchar default null,
    v_new_spadrprefix_id varchar default null, v_new_main_id integer default null)
  language plpgsql volatile
as $$
declare
  pfx integer;
begin
  v_sparea_id := null;
  select ID into v_sparea_id from SpArea where OKATO = v_okato order by ID limit 1;
  if v_sparea_id is null and fias.AnyGiven(v_new_name, v_new_spadrprefix_id, v_new_main_id::text) then
    pfx := fias.KnownPrefix('SpAdrPrefix', v_new_spadrprefix_id);
    v_sparea_id := fias.InsertSpArea(fias.GetCorrectAreaName(v_new_name, pfx, null),
      fias.GetCorrectAreaFullName(v_new_name, null, null, left(v_okato, 5) || '000000', 3, null), null, v_new_main_id,
      v_okato, null, null, null, null, pfx, null, 3);
  end if;
end
$$;

-- The order in which rows with the same key are preferred: not marked deleted first.
create function fias.DelRank(v_isdel text) returns integer
  language sql immutable
  as $$select case when v_isdel is null then 0 when v_isdel = 'N' then 1 else 2 end$$;

create function fias.GetSpGorodID(v_aoguid varchar, inout v_spgorod_id integer, v_checkhierarchy boolean default false,
    v_new_name varchar default null, v_new_fullname varchar default null, v_new_okato varchar default null,
    v_new_code varchar default null, v_new_oktmo varchar default null, v_new_parentguid varchar default null,
    v_new_spgorodprefix_id varchar default null, v_new_sparea_id integer default null)
  language plpgsql volatile
as $$
declare
  v record;
  parent_id integer;
begin
  v_spgorod_id := null;
  select ID into v_spgorod_id from SpGorod where AOGUID = v_aoguid order by fias.DelRank(IsDel), ID limit 1;
  if v_spgorod_id is null and fias.AnyGiven(v_new_name, v_new_fullname, v_new_okato, v_new_code, v_new_oktmo,
      v_new_parentguid, v_new_spgorodprefix_id, v_new_sparea_id::text) then
    perform fias.RequireBookRow('SpArea', v_new_sparea_id);
    v_spgorod_id := gen.GetGenValue('SpGorod');
    insert into SpGorod (ID, Name, FullName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpGorodPrefix_ID, SpArea_ID, IsDel,
                         LastAccess)
    values (v_spgorod_id, v_new_name, v_new_fullname, nullif(v_new_okato, ''), nullif(v_new_code, ''),
            nullif(v_new_oktmo, ''), v_aoguid, nullif(v_new_parentguid, ''),
            fias.KnownPrefix('SpGorodPrefix', v_new_spgorodprefix_id), v_new_sparea_id, 'N', now());
  end if;
  if v_spgorod_id is null or v_checkhierarchy then
    select * into v from fias.SpGorodView where AOGUID = v_aoguid limit 1;
    if not found then
      v_spgorod_id := null;
      return;
    end if;
    parent_id := fias.GetSpAreaID(v.PARENTGUID, null, v_checkhierarchy);
    if parent_id is null then
      v_spgorod_id := null;
      return;
    end if;
    if v_spgorod_id is null then
      v_spgorod_id := gen.GetGenValue('SpGorod');
      insert into SpGorod (ID, Name, FullName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpGorodPrefix_ID, SpArea_ID, IsDel,
                           LastAccess)
      values (v_spgorod_id, v.NAME, v.FULLNAME, v.OKATO, v.CODE, v.OKTMO, v.AOGUID, v.PARENTGUID,
              fias.KnownPrefix('SpGorodPrefix', v.PREFIX_ID), parent_id, 'N', now());
    end if;
  end if;
end
$$;

create function fias.GetSpNpID(v_aoguid varchar, inout v_spnp_id integer, v_checkhierarchy boolean default false,
    v_new_name varchar default null, v_new_fullname varchar default null, v_new_okato varchar default null,
    v_new_code varchar default null, v_new_oktmo varchar default null, v_new_parentguid varchar default null,
    v_new_spgorodprefix_id varchar default null, v_new_spgorod_id integer default null)
  language plpgsql volatile
as $$
declare
  v record;
  parent_id integer;
begin
  v_spnp_id := null;
  select ID into v_spnp_id from SpNP where AOGUID = v_aoguid order by fias.DelRank(IsDel), ID limit 1;
  if v_spnp_id is null and fias.AnyGiven(v_new_name, v_new_fullname, v_new_okato, v_new_code, v_new_oktmo,
      v_new_parentguid, v_new_spgorodprefix_id, v_new_spgorod_id::text) then
    perform fias.RequireBookRow('SpGorod', v_new_spgorod_id);
    v_spnp_id := gen.GetGenValue('SpNp');
    insert into SpNP (ID, Name, FullName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpGorodPrefix_ID, SpGorod_ID, IsDel,
                      LastAccess)
    values (v_spnp_id, v_new_name, v_new_fullname, nullif(v_new_okato, ''), nullif(v_new_code, ''),
            nullif(v_new_oktmo, ''), v_aoguid, nullif(v_new_parentguid, ''),
            fias.KnownPrefix('SpGorodPrefix', v_new_spgorodprefix_id), v_new_spgorod_id, 'N', now());
  end if;
  if v_spnp_id is null or v_checkhierarchy then
    select * into v from fias.SpNpView where AOGUID = v_aoguid limit 1;
    if not found then
      v_spnp_id := null;
      return;
    end if;
    parent_id := fias.GetSpGorodID(v.PARENTGUID, null, v_checkhierarchy);
    if parent_id is null then
      v_spnp_id := null;
      return;
    end if;
    if v_spnp_id is null then
      v_spnp_id := gen.GetGenValue('SpNp');
      insert into SpNP (ID, Name, FullName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpGorodPrefix_ID, SpGorod_ID, IsDel,
                        LastAccess)
      values (v_spnp_id, v.NAME, v.FULLNAME, v.OKATO, v.CODE, v.OKTMO, v.AOGUID, v.PARENTGUID,
              fias.KnownPrefix('SpGorodPrefix', v.PREFIX_ID), parent_id, 'N', now());
    end if;
  end if;
end
$$;

create function fias.GetSpPlanStructID(v_aoguid varchar, inout v_spplanstruct_id integer,
    v_checkhierarchy boolean default false, v_new_name varchar default null, v_new_offname varchar default null,
    v_new_okato varchar default null, v_new_code varchar default null, v_new_oktmo varchar default null,
    v_new_parentguid varchar default null, v_new_spadrprefix_id varchar default null, v_new_sparea_id integer default null,
    v_new_spgorod_id integer default null, v_new_spnp_id integer default null)
  language plpgsql volatile
as $$
declare
  v record;
  area_id integer;
  gorod_id integer;
  np_id integer;
begin
  v_spplanstruct_id := null;
  select ID into v_spplanstruct_id from SpPlanStruct where AOGUID = v_aoguid order by fias.DelRank(IsDel), ID limit 1;
  if v_spplanstruct_id is null and fias.AnyGiven(v_new_name, v_new_offname, v_new_okato, v_new_code, v_new_oktmo,
      v_new_parentguid, v_new_spadrprefix_id, v_new_sparea_id::text, v_new_spgorod_id::text, v_new_spnp_id::text) then
    perform fias.RequireBookRow('SpArea', v_new_sparea_id);
    perform fias.RequireBookRow('SpGorod', v_new_spgorod_id);
    perform fias.RequireBookRow('SpNp', v_new_spnp_id);
    v_spplanstruct_id := gen.GetGenValue('SpPlanStruct');
    insert into SpPlanStruct (ID, Name, OffName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpAdrPrefix_ID, SpArea_ID,
                              SpGorod_ID, SpNP_ID, IsDel, LastAccess)
    values (v_spplanstruct_id, v_new_name, v_new_offname, nullif(v_new_okato, ''), nullif(v_new_code, ''),
            nullif(v_new_oktmo, ''), v_aoguid, nullif(v_new_parentguid, ''),
            fias.KnownPrefix('SpAdrPrefix', v_new_spadrprefix_id), v_new_sparea_id, v_new_spgorod_id, v_new_spnp_id, 'N',
            now());
  end if;
  if v_spplanstruct_id is null or v_checkhierarchy then
    select * into v from fias.SpPlanStructView where AOGUID = v_aoguid limit 1;
    if not found then
      v_spplanstruct_id := null;
      return;
    end if;
    area_id := fias.GetSpAreaID(v.PARENTGUID, null, v_checkhierarchy);
    if area_id is null then
      gorod_id := fias.GetSpGorodID(v.PARENTGUID, null, v_checkhierarchy);
      if gorod_id is null then
        np_id := fias.GetSpNpID(v.PARENTGUID, null, v_checkhierarchy);
        if np_id is not null then
          select SpGorod_ID into gorod_id from SpNP where ID = np_id;
        end if;
      end if;
    end if;
    if area_id is null and gorod_id is null and np_id is null then
      v_spplanstruct_id := null;
      return;
    end if;
    if v_spplanstruct_id is null then
      v_spplanstruct_id := gen.GetGenValue('SpPlanStruct');
      insert into SpPlanStruct (ID, Name, OffName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpAdrPrefix_ID, SpArea_ID,
                                SpGorod_ID, SpNP_ID, IsDel, LastAccess)
      values (v_spplanstruct_id, v.NAME, v.NAME, v.OKATO, v.CODE, v.OKTMO, v.AOGUID, v.PARENTGUID,
              fias.KnownPrefix('SpAdrPrefix', v.PREFIX_ID), area_id, gorod_id, np_id, 'N', now());
    end if;
  end if;
end
$$;

create function fias.GetSpStreetID(v_aoguid varchar, inout v_spstreet_id integer, v_checkhierarchy boolean default false,
    v_new_name varchar default null, v_new_offname varchar default null, v_new_okato varchar default null,
    v_new_code varchar default null, v_new_oktmo varchar default null, v_new_parentguid varchar default null,
    v_new_spstreetprefix_id varchar default null, v_new_spgorod_id integer default null,
    v_new_spnp_id integer default null, v_new_spplanstruct_id integer default null)
  language plpgsql volatile
as $$
declare
  v record;
  gorod_id integer;
  np_id integer;
  plan_id integer;
begin
  v_spstreet_id := null;
  select ID into v_spstreet_id from SpStreet where AOGUID = v_aoguid order by fias.DelRank(IsDel), ID limit 1;
  if v_spstreet_id is null and fias.AnyGiven(v_new_name, v_new_offname, v_new_okato, v_new_code, v_new_oktmo,
      v_new_parentguid, v_new_spstreetprefix_id, v_new_spgorod_id::text, v_new_spnp_id::text,
      v_new_spplanstruct_id::text) then
    perform fias.RequireBookRow('SpGorod', v_new_spgorod_id);
    perform fias.RequireBookRow('SpNp', v_new_spnp_id);
    perform fias.RequireBookRow('SpPlanStruct', v_new_spplanstruct_id);
    v_spstreet_id := gen.GetGenValue('SpStreet');
    insert into SpStreet (ID, Name, OffName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpStreetPrefix_ID, SpGorod_ID, SpNP_ID,
                          SpPlanStruct_ID, IsDel, LastAccess)
    values (v_spstreet_id, v_new_name, v_new_offname, nullif(v_new_okato, ''), nullif(v_new_code, ''),
            nullif(v_new_oktmo, ''), v_aoguid, nullif(v_new_parentguid, ''),
            fias.KnownPrefix('SpStreetPrefix', v_new_spstreetprefix_id), v_new_spgorod_id, v_new_spnp_id,
            v_new_spplanstruct_id, 'N', now());
  end if;
  if v_spstreet_id is null or v_checkhierarchy then
    select * into v from fias.SpStreetView where AOGUID = v_aoguid limit 1;
    if not found then
      v_spstreet_id := null;
      return;
    end if;
    gorod_id := fias.GetSpGorodID(v.PARENTGUID, null, v_checkhierarchy);
    if gorod_id is null then
      np_id := fias.GetSpNpID(v.PARENTGUID, null, v_checkhierarchy);
      if np_id is not null then
        select SpGorod_ID into gorod_id from SpNP where ID = np_id;
      else
        plan_id := fias.GetSpPlanStructID(v.PARENTGUID, null, v_checkhierarchy);
        if plan_id is not null then
          select SpGorod_ID, SpNP_ID into gorod_id, np_id from SpPlanStruct where ID = plan_id;
        end if;
      end if;
    end if;
    if gorod_id is null and np_id is null and plan_id is null then
      v_spstreet_id := null;
      return;
    end if;
    if v_spstreet_id is null then
      v_spstreet_id := gen.GetGenValue('SpStreet');
      insert into SpStreet (ID, Name, OffName, OKATO, Code, OKTMO, AOGUID, PARENTGUID, SpStreetPrefix_ID, SpGorod_ID,
                            SpNP_ID, SpPlanStruct_ID, IsDel, LastAccess)
      values (v_spstreet_id, v.NAME, v.NAME, v.OKATO, v.CODE, v.OKTMO, v.AOGUID, v.PARENTGUID,
              fias.KnownPrefix('SpStreetPrefix', v.PREFIX_ID), gorod_id, np_id, plan_id, 'N', now());
    end if;
  end if;
end
$$;

create function fias.GetSpRaiID(v_okato varchar, inout v_sprai_id integer, v_new_name varchar default null,
    v_new_fullname varchar default null, v_new_spgorod_id integer default null)
  language plpgsql volatile
as $$
begin
  v_sprai_id := null;
  select ID into v_sprai_id from SpRai where OKATO = v_okato order by fias.DelRank(IsDel), ID limit 1;
  if v_sprai_id is null and fias.AnyGiven(v_new_name, v_new_fullname, v_new_spgorod_id::text) then
    perform fias.RequireBookRow('SpGorod', v_new_spgorod_id);
    v_sprai_id := gen.GetGenValue('SpRai');
    insert into SpRai (ID, Name, FullName, OKATO, SpGorod_ID, IsDel, LastAccess)
    values (v_sprai_id, v_new_name, v_new_fullname, v_okato, v_new_spgorod_id, 'N', now());
  end if;
end
$$;

create function fias.GetSpDomID(v_houseguid varchar, inout v_spdom_id integer, v_checkhierarchy boolean default false,
    v_new_num varchar default null, v_new_korpus varchar default null, v_new_stroen varchar default null,
    v_new_okato varchar default null, v_new_oktmo varchar default null, v_new_postindex varchar default null,
    v_new_aoguid varchar default null, v_new_spgorod_id integer default null, v_new_spnp_id integer default null,
    v_new_spplanstruct_id integer default null, v_new_spstreet_id integer default null,
    v_new_spdomeststatus_id integer default null, v_new_spdomstroenstatus_id integer default null)
  language plpgsql volatile
as $$
declare
  v record;
  gorod_id integer;
  np_id integer;
  plan_id integer;
  street_id integer;
begin
  v_spdom_id := null;
  select ID into v_spdom_id from SpDom where HOUSEGUID = v_houseguid order by fias.DelRank(IsDel), ID limit 1;
  if v_spdom_id is null and fias.AnyGiven(v_new_num, v_new_korpus, v_new_stroen, v_new_okato, v_new_oktmo,
      v_new_postindex, v_new_aoguid, v_new_spgorod_id::text, v_new_spnp_id::text, v_new_spplanstruct_id::text,
      v_new_spstreet_id::text, v_new_spdomeststatus_id::text, v_new_spdomstroenstatus_id::text) then
    perform fias.RequireBookRow('SpGorod', v_new_spgorod_id);
    perform fias.RequireBookRow('SpNp', v_new_spnp_id);
    perform fias.RequireBookRow('SpPlanStruct', v_new_spplanstruct_id);
    perform fias.RequireBookRow('SpStreet', v_new_spstreet_id);
    v_spdom_id := gen.GetGenValue('SpDom');
    insert into SpDom (ID, Num, Korpus, Stroen, OKATO, OKTMO, PostIndex, HOUSEGUID, AOGUID, SpGorod_ID, SpNP_ID,
                       SpPlanStruct_ID, SpStreet_ID, SpDomEstStatus_ID, SpDomStroenStatus_ID, IsDel, LastAccess)
    values (v_spdom_id, v_new_num, v_new_korpus, v_new_stroen, nullif(v_new_okato, ''), nullif(v_new_oktmo, ''),
            nullif(v_new_postindex, ''), v_houseguid, nullif(v_new_aoguid, ''), v_new_spgorod_id, v_new_spnp_id,
            v_new_spplanstruct_id, v_new_spstreet_id, v_new_spdomeststatus_id, v_new_spdomstroenstatus_id, 'N', now());
  end if;
  if v_spdom_id is null or v_checkhierarchy then
    select * into v from fias.SpDomView where HOUSEGUID = v_houseguid limit 1;
    if not found then
      v_spdom_id := null;
      return;
    end if;
    street_id := fias.GetSpStreetID(v.AOGUID, null, v_checkhierarchy);
    if street_id is not null then
      select SpGorod_ID, SpNP_ID, SpPlanStruct_ID into gorod_id, np_id, plan_id from SpStreet where ID = street_id;
    else
      plan_id := fias.GetSpPlanStructID(v.AOGUID, null, v_checkhierarchy);
      if plan_id is null then
        v_spdom_id := null;
        return;
      end if;
      select SpGorod_ID, SpNP_ID into gorod_id, np_id from SpPlanStruct where ID = plan_id;
    end if;
    if v_spdom_id is null then
      v_spdom_id := gen.GetGenValue('SpDom');
      insert into SpDom (ID, Num, Korpus, Stroen, OKATO, OKTMO, PostIndex, HOUSEGUID, AOGUID, SpGorod_ID, SpNP_ID,
                         SpPlanStruct_ID, SpStreet_ID, SpDomEstStatus_ID, SpDomStroenStatus_ID, IsDel, LastAccess)
      values (v_spdom_id, v.HOUSENUM, v.BUILDNUM, v.STRUCNUM, v.OKATO, v.OKTMO, v.POSTINDEX, v.HOUSEGUID, v.AOGUID,
              gorod_id, np_id, plan_id, street_id, v.ESTSTATUS, v.STRSTATUS, 'N', now());
    end if;
  end if;
end
$$;
