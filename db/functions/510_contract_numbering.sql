-- Contract numbers: the plain counter of a contract type, and numbers built from the template of the
-- type's category with an ordinal from the category's counters, freed ordinals first, each handed
-- out under a lock of the asking database session.

-- The plain counters. Taking raises the counter in one statement, so two sessions never get one
-- value; giving back lowers it only while it is still the last value handed out.
create function public.GetGenArendaValue(v_spardogtypeid integer, inout v_value integer)
  language sql
  as $$ update SpArDogType set Val = coalesce(Val, 0) + 1 where ID = v_spardogtypeid returning Val $$;

create function public.GetGenLArValue(v_splardogtypeid integer, inout v_value integer)
  language sql
  as $$ update SpLArDogType set Val = coalesce(Val, 0) + 1 where ID = v_splardogtypeid returning Val $$;

create function public.DecrementArendaValue(v_spardogtypeid integer, v_value integer) returns void
  language sql
  as $$ update SpArDogType set Val = Val - 1 where ID = v_spardogtypeid and Val = v_value $$;

create function public.DecrementLArValue(v_splardogtypeid integer, v_value integer) returns void
  language sql
  as $$ update SpLArDogType set Val = Val - 1 where ID = v_splardogtypeid and Val = v_value $$;

create function public.SetMaxArendaValue(v_spardogtypeid integer, v_value integer) returns void
  language sql
  as $$ update SpArDogType set Val = v_value where ID = v_spardogtypeid and coalesce(Val, 0) < v_value $$;

create function public.SetMaxLArValue(v_splardogtypeid integer, v_value integer) returns void
  language sql
  as $$ update SpLArDogType set Val = v_value where ID = v_splardogtypeid and coalesce(Val, 0) < v_value $$;

-- Maintenance after numbers were typed by hand or loaded: each kind's counter goes to the largest plain
-- number of its contracts, so the next number handed out follows it. Kinds whose contracts have no plain
-- number keep their counter (their numbers are built from a template).
create function public.newmaxdognumarenda() returns void
  language sql
as $$
  update SpArDogType t set Val = m.MaxNum
    from (select SpArDogType_ID, max(DogNum::integer) as MaxNum from Arenda
           where DogNum ~ '^[0-9]{1,9}$' group by SpArDogType_ID) m
   where m.SpArDogType_ID = t.ID and t.Val is distinct from m.MaxNum
$$;

create function public.newmaxdognumlarenda() returns void
  language sql
as $$
  update SpLArDogType t set Val = m.MaxNum
    from (select SpLArDogType_ID, max(DogNum::integer) as MaxNum from LArenda
           where DogNum ~ '^[0-9]{1,9}$' group by SpLArDogType_ID) m
   where m.SpLArDogType_ID = t.ID and t.Val is distinct from m.MaxNum
$$;

create function core.DogNumLockName(v_counter integer, v_number integer) returns varchar
  language sql immutable
  as $$ select 'DogTypeCategorySimpleNumber-' || v_counter || '-' || v_number $$;

create function public.ClearDogTypeCategoryNumHoles() returns void
  language sql
as $$
  delete from DogTypeCategoryNumHole h
   where exists (select 1 from Arenda a where a.SpDogTypeCategoryNC_ID = h.SpDogTypeCategoryNumCounter_ID
                                          and a.SimpleNumber = h.SimpleNumber)
      or exists (select 1 from LArenda a where a.SpDogTypeCategoryNC_ID = h.SpDogTypeCategoryNumCounter_ID
                                           and a.SimpleNumber = h.SimpleNumber)
$$;

create function public.RemoveDogTypeCategoryNumLock(v_spdogtypecategorync_id integer, v_simplenumber integer,
                                                    v_withdeletehole integer) returns void
  language sql
as $$
  delete from ObjectLock
   where Object = core.DogNumLockName(v_spdogtypecategorync_id, v_simplenumber) and Session_ID = GetSessionID();
  delete from DogTypeCategoryNumHole
   where v_withdeletehole = 1 and SpDogTypeCategoryNumCounter_ID = v_spdogtypecategorync_id
     and SimpleNumber = v_simplenumber;
$$;

-- The ordinal of a counter for the calling session: the smallest free hole no session holds, else the
-- next value of the counter (kept as a hole until the number is saved), locked for the session. Two
-- sessions reaching for one hole meet at the unique lock name; the loser takes the next one.
create function core.TakeDogNumOrdinal(v_counter integer, v_user_id integer) returns integer
  language plpgsql
as $$
declare
  v_num integer;
begin
  loop
    select h.SimpleNumber into v_num from DogTypeCategoryNumHole h
     where h.SpDogTypeCategoryNumCounter_ID = v_counter
       and not exists (select 1 from ObjectLock l where l.Object = core.DogNumLockName(v_counter, h.SimpleNumber))
     order by h.SimpleNumber limit 1;
    if v_num is null then
      update SpDogTypeCategoryNC set NCounter = coalesce(NCounter, 0) + 1 where ID = v_counter
        returning NCounter into v_num;
      if coalesce(v_num, 0) <= 0 then
        return null;
      end if;
      insert into DogTypeCategoryNumHole (ID, SpDogTypeCategoryNumCounter_ID, SimpleNumber, User_ID, AddDat)
      values (gen.GetGenValue('DogTypeCategoryNumHole'), v_counter, v_num, v_user_id, now());
    end if;
    begin
      insert into ObjectLock (ID, Object, Session_ID, User_ID, AddDat)
      values (gen.GetGenValue('ObjectLock'), core.DogNumLockName(v_counter, v_num), GetSessionID(), v_user_id,
              now());
      return v_num;
    exception when unique_violation then
      v_num := null; -- another session holds it now
    end;
  end loop;
end
$$;

create function public.GetDogTypeCategoryNumber(v_dog_id integer, v_user_id integer,
                                                inout v_resultnumber varchar, inout v_resultsimplenumber integer,
                                                inout v_spdogtypecategory_id integer,
                                                inout v_spdogtypecategorync_id integer, inout v_resultcode integer,
                                                inout v_errorstr varchar)
  language plpgsql
as $$
declare
  d record;
  c record;
  u record;
  v_prefix varchar;
  v_tpl varchar;
  v_year integer;
  v_dogdat timestamp;
  v_num integer;
begin
  v_resultnumber := null;
  v_resultsimplenumber := null;
  v_spdogtypecategory_id := null;
  v_spdogtypecategorync_id := null;
  v_resultcode := 0;
  v_errorstr := '';
  perform core.ClearEndedSessionLocks();

  select a.DeliveryDat, a.DogDat, t.SpDogTypeCategory_ID, trim(t.Prefix) as Prefix into d
    from Arenda a left join SpArDogType t on t.ID = a.SpArDogType_ID where a.ID = v_dog_id;
  if not found then
    select a.DeliveryDat, a.DogDat, t.SpDogTypeCategory_ID, trim(t.Prefix) as Prefix into d
      from LArenda a left join SpLArDogType t on t.ID = a.SpLArDogType_ID where a.ID = v_dog_id;
  end if;
  select trim(x.Name) as Name, trim(x.FullName) as FullName into u from AdmUsers x where x.ID = v_user_id;
  v_spdogtypecategory_id := d.SpDogTypeCategory_ID;
  v_prefix := coalesce(d.Prefix, '');
  v_year := extract(year from d.DeliveryDat);
  v_dogdat := date_trunc('day', d.DogDat);
  select k.SpDogTypeCategoryNum_ID, trim(coalesce(k.NTemplate, '')) as NTemplate into c
    from SpDogTypeCategory k where k.ID = v_spdogtypecategory_id;
  v_tpl := c.NTemplate;

  v_errorstr := case
    when v_spdogtypecategory_id is null or c is null then 'Не определена категория вида договора!'
    when c.SpDogTypeCategoryNum_ID is null then 'Не определен счетчик порядковых номеров категории вида договора!'
    when v_tpl = '' then 'Шаблон номера не указан!'
    when strpos(v_tpl, '[НГодДП') > 0 and d.DeliveryDat is null then 'Не указана дата подписания договора!'
    when (strpos(v_tpl, '[НДатаДоговора') > 0 or strpos(v_tpl, '[ДатаДоговора') > 0) and d.DogDat is null
      then 'Не указана дата договора!'
    when (strpos(v_tpl, '[ГодДатыПодписания') > 0 or strpos(v_tpl, '[МесяцДатыПодписания') > 0)
         and d.DeliveryDat is null then 'Не указана дата подписания договора!'
    when strpos(v_tpl, '[ПрефиксВидаДоговора]') > 0 and v_prefix = '' then 'Не указан префикс вида договора!'
    when strpos(v_tpl, '[ИмяПользователя') > 0 and coalesce(u.Name, '') = '' then 'Не указано имя пользователя!'
    when strpos(v_tpl, '[ФИОПользователя') > 0 and coalesce(u.FullName, '') = '' then 'Не указано ФИО пользователя!'
    when not (v_tpl ~ '\[Н(\]|\()' or v_tpl ~ '\[НГодДП(\]|\()' or v_tpl ~ '\[НДатаДоговора(\]|\()')
      then 'В шаблоне номера не указан тэг порядкового номера!'
    else ''
  end;
  if v_errorstr <> '' then
    v_resultcode := -1;
    return;
  end if;

  -- the counter the template asks for; made on first use
  if v_tpl ~ '\[Н(\]|\()' then
    v_year := 0;
    v_dogdat := null;
  elsif v_tpl ~ '\[НГодДП(\]|\()' then
    v_dogdat := null;
  else
    v_year := 0;
  end if;
  insert into SpDogTypeCategoryNC (ID, SpDogTypeCategoryNum_ID, NYear, DogDat, NCounter, CanModify)
  values (gen.GetGenValue('SpDogTypeCategoryNC'), c.SpDogTypeCategoryNum_ID, v_year, v_dogdat, 0, 'N')
  on conflict do nothing;
  select n.ID into v_spdogtypecategorync_id from SpDogTypeCategoryNC n
   where n.SpDogTypeCategoryNum_ID = c.SpDogTypeCategoryNum_ID and n.NYear = v_year
     and n.DogDat is not distinct from v_dogdat;

  perform ClearDogTypeCategoryNumHoles();
  v_num := core.TakeDogNumOrdinal(v_spdogtypecategorync_id, v_user_id);
  if v_num is null then
    v_resultcode := -1;
    v_errorstr := 'Порядковый номер не определен!';
    return;
  end if;
  if exists (select 1 from Arenda a where a.SpDogTypeCategoryNC_ID = v_spdogtypecategorync_id and a.SimpleNumber = v_num)
     or exists (select 1 from LArenda a where a.SpDogTypeCategoryNC_ID = v_spdogtypecategorync_id
                                          and a.SimpleNumber = v_num) then
    -- a number refused is not kept from the next request
    delete from ObjectLock where Object = core.DogNumLockName(v_spdogtypecategorync_id, v_num)
                             and Session_ID = GetSessionID();
    v_resultcode := -1;
    v_errorstr := 'Порядковый номер (' || v_num || ') уже используется!';
    return;
  end if;

  v_resultnumber := core.FillNumberTemplate(v_tpl,
    array['Н', 'НГодДП', 'НДатаДоговора', 'ГодДатыПодписания', 'МесяцДатыПодписания', 'ДатаДоговора',
          'ПрефиксВидаДоговора', 'ИмяПользователя', 'ФИОПользователя'],
    array[v_num::varchar, v_num::varchar, v_num::varchar, extract(year from d.DeliveryDat)::varchar,
          extract(month from d.DeliveryDat)::varchar, to_char(d.DogDat, 'DDMMYY'), v_prefix, u.Name, u.FullName],
    array['pad', 'pad', 'pad', '', '', '', '', 'cut', 'cut']);
  v_resultsimplenumber := v_num;
end
$$;
