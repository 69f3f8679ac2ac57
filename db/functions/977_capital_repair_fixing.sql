-- Capital repair: the helpers of the fixed rows, the grounds of an exclusion and the five tables a
-- fixing hands to the operator (0 for all fixings).

-- "кв. N, к. M" when a room is given, the flat alone otherwise.
create function public.krGetPlaceNum(V_Kv varchar, V_Room varchar) returns varchar
  language sql immutable
as $$
  select case when nullif(trim(coalesce(V_Room, '')), '') is null then V_Kv
              else 'кв. ' || coalesce(V_Kv, '') || ', ' || 'к. ' || V_Room end
$$;

-- The prefix without its dots, the name and the district.
create function public.krGetGorod(V_Prefix varchar, V_Name varchar, V_Rai varchar) returns varchar
  language sql immutable
as $$
  select concat_ws(', ',
           nullif(concat(case when nullif(replace(coalesce(V_Prefix, ''), '.', ''), '') is not null
                              then replace(V_Prefix, '.', '') || '. ' end, V_Name), ''),
           case when nullif(trim(coalesce(V_Rai, '')), '') is not null then V_Rai || ' р-н' end)
$$;

-- The latest begin and the earliest end; an empty date yields to the others.
create function public.krGetBegDat2(V_Dat1 timestamp, V_Dat2 timestamp) returns timestamp
  language sql immutable as $$ select greatest(V_Dat1, V_Dat2) $$;
create function public.krGetBegDat3(V_Dat1 timestamp, V_Dat2 timestamp, V_Dat3 timestamp) returns timestamp
  language sql immutable as $$ select greatest(V_Dat1, V_Dat2, V_Dat3) $$;
create function public.krGetEndDat2(V_Dat1 timestamp, V_Dat2 timestamp) returns timestamp
  language sql immutable as $$ select least(V_Dat1, V_Dat2) $$;
create function public.krGetEndDat3(V_Dat1 timestamp, V_Dat2 timestamp, V_Dat3 timestamp) returns timestamp
  language sql immutable as $$ select least(V_Dat1, V_Dat2, V_Dat3) $$;

-- The department that owns the register's premises: its INN, KPP (current code of the kind named
-- "КПП") and full name; the premises' type in the export.
create function public.krGetVelkoINN(V_krSpReestr_ID integer) returns varchar
  language sql stable
as $$
  select u.INN from krSpReestr r join UrFiz u on u.ID = r.Velko_ID where r.ID = V_krSpReestr_ID
$$;

create function public.krGetVelkoKPP(V_krSpReestr_ID integer) returns varchar
  language sql stable
as $$
  select c.Val from krSpReestr r
    join Code c on c.Key_ID = r.Velko_ID and coalesce(c.IsDel, 'N') <> 'Y'
    join SpCode k on k.ID = c.SpCode_ID and k.Name = 'КПП'
   where r.ID = V_krSpReestr_ID
     and coalesce(c.BegDat, timestamp '1900-01-01') <= current_date
     and coalesce(c.EndDat, timestamp '2079-01-01') >= current_date
   order by c.BegDat desc nulls last, c.ID desc
   limit 1
$$;

create function public.krGetVelkoName(V_krSpReestr_ID integer) returns varchar
  language sql stable
as $$
  select u.FullName from krSpReestr r join UrFiz u on u.ID = r.Velko_ID where r.ID = V_krSpReestr_ID
$$;

create function public.krGetPlaceType(V_krSpReestr_ID integer) returns varchar
  language sql stable
as $$
  select r.PlaceName from krSpReestr r where r.ID = V_krSpReestr_ID
$$;

-- The documents that ground the exclusion of a premises: its outgoing-archive documents, its own
-- outgoing documents, then a privatisation contract in force today; the first one, as one line.
create function public.krGetOutDocOsn(V_Obj_ID integer) returns varchar
  language plpgsql stable
as $$
declare
  r record;
  p_dat text;
  p_res text;
begin
  select * into r from (
    select t.FullName as TypeName, i.FullName as Issuer, d.NDoc, d.DDoc, d.Name, 1 as Ord, d.ID
      from ArhDocsOutLink l join Docs d on d.ID = l.Docs_ID
      left join SpDocType t on t.ID = d.SpDocType_ID left join SpDocIst i on i.ID = d.SpDocIst_ID
     where l.Key_ID = V_Obj_ID and coalesce(d.IsDel, 'N') <> 'Y'
    union all
    select t.FullName, i.FullName, d.NDoc, d.DDoc, d.Name, 2, d.ID
      from Docs d left join SpDocType t on t.ID = d.SpDocType_ID left join SpDocIst i on i.ID = d.SpDocIst_ID
     where d.Key_ID = V_Obj_ID and d.SpDocNapr_ID = 2 and coalesce(d.IsDel, 'N') <> 'Y'
    union all
    select 'договор приватизации', null, a.DogNum, a.DogDat, null, 3, a.ID
      from Arenda a join ArObj o on o.Arenda_ID = a.ID
     where o.Obj_ID = V_Obj_ID and a.SpArDogType_ID = 131 and a.SpState_ID in (2, 21)
       and coalesce(o.IsDel, 'N') <> 'Y'
       and coalesce(o.BegDat, timestamp '1900-01-01') <= current_date
       and coalesce(o.EndDat, timestamp '2079-01-01') >= current_date
  ) u order by u.Ord, u.ID limit 1;
  if not found then
    return null;
  end if;
  p_dat := case when r.DDoc is not null then 'от ' || to_char(r.DDoc, 'DD.MM.YYYY') || ' ' else '' end;
  -- an exchange document named with its own date carries no second date
  if coalesce(r.Name, '') ~ '\d{2}\.\d{2}\.(\d{4}|\d{2})' and (r.Name like '%мена%' or r.Name like '%мены%') then
    p_dat := '';
  end if;
  p_res := coalesce(r.TypeName || ' ', '') || coalesce(r.Issuer || ' ', '')
        || case when r.NDoc is not null then '№' || r.NDoc || ' ' else '' end || p_dat || coalesce(r.Name, '') || ', ';
  p_res := replace(p_res, ' ,', ',');
  -- the closing ", " goes: the comma with the blank after it
  p_res := rtrim(p_res);
  p_res := left(p_res, length(p_res) - 1);
  return case when length(p_res) <= 1 then null else p_res end;
end
$$;

-- The common columns of every table after its own leading ones.
create function public.krFixTableFunc(V_krFixOper_ID integer)
  returns table ("ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ" integer, "ID_Doma" varchar, "MU" varchar, "Type_City" varchar, "City" varchar,
                 "Type_Street" varchar, "Street" varchar, "House_Num" varchar, "Liter" varchar, "Korpus" varchar,
                 "Building" varchar, "Flat_Place_Num" varchar, "Total_Area" numeric, "Live_Area" numeric,
                 "Flat_Place_Type" varchar, "Property_Type" varchar, "Bill_Type" varchar, "SurName" varchar, "Name" varchar,
                 "LastName" varchar, "INN" varchar, "KPP" varchar, "Renter_Name" varchar, "Share" integer, "Date" varchar,
                 "LS_Num" varchar, "LS_Date" varchar, "RKC_LS_Num" varchar, "RKC_Num" varchar)
  language sql stable
as $$
  select f.Obj_ID, null::varchar, f.Gorod, f.GorodPrefix, f.Gorod, f.StreetPrefix, f.Street, f.Dom, f.Litera, f.Korpus,
         null::varchar, f.Place_Num, coalesce(f.S, 0), coalesce(f.LivingS, 0),
         krGetPlaceType(o.krSpReestr_ID), 'Муниципальная'::varchar, 'Счет юр.лица'::varchar, null::varchar, null::varchar,
         null::varchar, krGetVelkoINN(o.krSpReestr_ID), krGetVelkoKPP(o.krSpReestr_ID), krGetVelkoName(o.krSpReestr_ID),
         1, null::varchar, null::varchar, to_char(o.BegDat, 'DD.MM.YYYY'), null::varchar, null::varchar
    from krFix f join krFixOper o on o.ID = f.krFixOper_ID
   where (coalesce(V_krFixOper_ID, 0) = 0 or f.krFixOper_ID = V_krFixOper_ID)
   order by f.krFixOper_ID, f.Street, f.Dom, f.Place_Num, f.Obj_ID
$$;

-- Inclusions with the premises' fixed row of the same fixing.
create function public.krChangeInTableFunc(V_krFixOper_ID integer)
  returns table ("ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ" integer, "In_Dat" timestamp, "ID_Doma" varchar, "MU" varchar, "Type_City" varchar,
                 "City" varchar, "Type_Street" varchar, "Street" varchar, "House_Num" varchar, "Liter" varchar,
                 "Korpus" varchar, "Building" varchar, "Flat_Place_Num" varchar, "Total_Area" numeric, "Live_Area" numeric,
                 "Flat_Place_Type" varchar, "Property_Type" varchar, "Bill_Type" varchar, "SurName" varchar, "Name" varchar,
                 "LastName" varchar, "INN" varchar, "KPP" varchar, "Renter_Name" varchar, "Share" integer, "Date" varchar,
                 "LS_Num" varchar, "LS_Date" varchar, "RKC_LS_Num" varchar, "RKC_Num" varchar)
  language sql stable
as $$
  select c.Obj_ID, c.krBegDat, null::varchar, f.Gorod, f.GorodPrefix, f.Gorod, f.StreetPrefix, f.Street, f.Dom, f.Litera,
         f.Korpus, null::varchar, f.Place_Num, coalesce(f.S, 0), coalesce(f.LivingS, 0),
         krGetPlaceType(o.krSpReestr_ID), 'Муниципальная'::varchar, 'Счет юр.лица'::varchar, null::varchar, null::varchar,
         null::varchar, krGetVelkoINN(o.krSpReestr_ID), krGetVelkoKPP(o.krSpReestr_ID), krGetVelkoName(o.krSpReestr_ID),
         1, null::varchar, null::varchar, to_char(o.BegDat, 'DD.MM.YYYY'), null::varchar, null::varchar
    from krChangeIn c join krFixOper o on o.ID = c.krFixOper_ID
    left join krFix f on f.krFixOper_ID = c.krFixOper_ID and f.Obj_ID = c.Obj_ID
   where (coalesce(V_krFixOper_ID, 0) = 0 or c.krFixOper_ID = V_krFixOper_ID)
   order by c.krFixOper_ID, f.Street, f.Dom, f.Place_Num, c.Obj_ID
$$;

-- Exclusions with their date and grounds.
create function public.krChangeOutTableFunc(V_krFixOper_ID integer)
  returns table ("ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ" integer, "Out_Dat" date, "DocOsn" varchar, "ID_Doma" varchar, "MU" varchar,
                 "Type_City" varchar, "City" varchar, "Type_Street" varchar, "Street" varchar, "House_Num" varchar,
                 "Liter" varchar, "Korpus" varchar, "Building" varchar, "Flat_Place_Num" varchar, "Total_Area" numeric,
                 "Live_Area" numeric, "Flat_Place_Type" varchar, "Property_Type" varchar, "Bill_Type" varchar,
                 "SurName" varchar, "Name" varchar, "LastName" varchar, "INN" varchar, "KPP" varchar, "Renter_Name" varchar,
                 "Share" integer, "Date" varchar, "LS_Num" varchar, "LS_Date" varchar, "RKC_LS_Num" varchar, "RKC_Num" varchar)
  language sql stable
as $$
  select c.Obj_ID, c.krEndDat::date, c.OutDocOsn, null::varchar, f.Gorod, f.GorodPrefix, f.Gorod, f.StreetPrefix, f.Street,
         f.Dom, f.Litera, f.Korpus, null::varchar, f.Place_Num, coalesce(f.S, 0), coalesce(f.LivingS, 0),
         krGetPlaceType(o.krSpReestr_ID), 'Муниципальная'::varchar, 'Счет юр.лица'::varchar, null::varchar, null::varchar,
         null::varchar, krGetVelkoINN(o.krSpReestr_ID), krGetVelkoKPP(o.krSpReestr_ID), krGetVelkoName(o.krSpReestr_ID),
         1, null::varchar, null::varchar, to_char(o.BegDat, 'DD.MM.YYYY'), null::varchar, null::varchar
    from krChangeOut c join krFixOper o on o.ID = c.krFixOper_ID
    left join krFix f on f.krFixOper_ID = c.krFixOper_ID and f.Obj_ID = c.Obj_ID
   where (coalesce(V_krFixOper_ID, 0) = 0 or c.krFixOper_ID = V_krFixOper_ID)
   order by c.krFixOper_ID, f.Street, f.Dom, f.Place_Num, c.Obj_ID
$$;

-- Area changes: the changed areas, no "Date" and no "RKC_Num", the city name and the account date empty.
create function public.krChangeSTableFunc(V_krFixOper_ID integer)
  returns table (obj_id integer, "S_ChangeDat" timestamp, "ID_Doma" varchar, "MU" varchar, "Type_City" varchar,
                 "City" varchar, "Type_Street" varchar, "Street" varchar, "House_Num" varchar, "Liter" varchar,
                 "Korpus" varchar, "Building" varchar, "Flat_Place_Num" varchar, "Total_Area" numeric, "Live_Area" numeric,
                 "Flat_Place_Type" varchar, "Property_Type" varchar, "Bill_Type" varchar, "SurName" varchar, "Name" varchar,
                 "LastName" varchar, "INN" varchar, "KPP" varchar, "Renter_Name" varchar, "Share" integer,
                 "LS_Num" varchar, "LS_Date" varchar, "RKC_LS_Num" varchar)
  language sql stable
as $$
  select c.Obj_ID, c.S_BegDat, null::varchar, null::varchar, f.GorodPrefix, f.Gorod, f.StreetPrefix, f.Street, f.Dom,
         f.Litera, f.Korpus, null::varchar, f.Place_Num, coalesce(c.S, 0), coalesce(c.LivingS, 0),
         krGetPlaceType(o.krSpReestr_ID), 'Муниципальная'::varchar, 'Счет юр.лица'::varchar, null::varchar, null::varchar,
         null::varchar, krGetVelkoINN(o.krSpReestr_ID), krGetVelkoKPP(o.krSpReestr_ID), krGetVelkoName(o.krSpReestr_ID),
         1, null::varchar, null::varchar, null::varchar
    from krChangeS c join krFixOper o on o.ID = c.krFixOper_ID
    left join krFix f on f.krFixOper_ID = c.krFixOper_ID and f.Obj_ID = c.Obj_ID
   where (coalesce(V_krFixOper_ID, 0) = 0 or c.krFixOper_ID = V_krFixOper_ID)
   order by c.krFixOper_ID, f.Street, f.Dom, f.Place_Num, c.Obj_ID
$$;

-- Address changes: the address from the change, dated by the fixing's begin.
create function public.krChangeAdrTableFunc(V_krFixOper_ID integer)
  returns table ("ПЕРЕД ВЫГРУЗКОЙ СКРЫТЬ" integer, "Adr_ChangeDat" timestamp, "ID_Doma" varchar, "MU" varchar,
                 "Type_City" varchar, "City" varchar, "Type_Street" varchar, "Street" varchar, "House_Num" varchar,
                 "Liter" varchar, "Korpus" varchar, "Building" varchar, "Flat_Place_Num" varchar, "Total_Area" numeric,
                 "Live_Area" numeric, "Flat_Place_Type" varchar, "Property_Type" varchar, "Bill_Type" varchar,
                 "SurName" varchar, "Name" varchar, "LastName" varchar, "INN" varchar, "KPP" varchar, "Renter_Name" varchar,
                 "Share" integer, "Date" varchar, "LS_Num" varchar, "LS_Date" varchar, "RKC_LS_Num" varchar, "RKC_Num" varchar)
  language sql stable
as $$
  select c.Obj_ID, o.BegDat, null::varchar, c.Gorod, c.GorodPrefix, c.Gorod, c.StreetPrefix, c.Street, c.Dom, c.Litera,
         c.Korpus, null::varchar, c.Place_Num, coalesce(f.S, 0), coalesce(f.LivingS, 0),
         krGetPlaceType(o.krSpReestr_ID), 'Муниципальная'::varchar, 'Счет юр.лица'::varchar, null::varchar, null::varchar,
         null::varchar, krGetVelkoINN(o.krSpReestr_ID), krGetVelkoKPP(o.krSpReestr_ID), krGetVelkoName(o.krSpReestr_ID),
         1, null::varchar, null::varchar, null::varchar, null::varchar, null::varchar
    from krChangeAdr c join krFixOper o on o.ID = c.krFixOper_ID
    left join krFix f on f.krFixOper_ID = c.krFixOper_ID and f.Obj_ID = c.Obj_ID
   where (coalesce(V_krFixOper_ID, 0) = 0 or c.krFixOper_ID = V_krFixOper_ID)
   order by c.krFixOper_ID, c.Street, c.Dom, c.Place_Num, c.Obj_ID
$$;
