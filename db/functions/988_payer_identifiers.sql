-- Whether the subject of an accrual can be named to the state payment system as its payer, the
-- payer's alternative identifier, and the nightly upkeep of the identifiers' log.

-- The code of the subject's passport valid today whose kind the exchange accepts; null without one.
-- A kind's code is its work name, else its key written with two digits.
create function core.SubjPassportCode(v_subj_id integer) returns text
  language sql stable
as $$
  with docs as (
    select p.SpPaspType_ID as T, p.PaspSer as S, p.PaspNum as N, p.BegDat as B, p.ID as O
      from Pasp p
     where p.Key_ID = v_subj_id and coalesce(p.BegDat, timestamp '1900-01-01') <= current_date
       and coalesce(p.EndDat, timestamp '2079-01-01') >= current_date
    union all
    select u.SpPaspType_ID, u.PaspSer, u.PaspNum, timestamp '1900-01-01', 0 from UrFiz u where u.ID = v_subj_id)
  select c.Code from docs d
    join SpPaspType t on t.ID = d.T
   cross join lateral (select coalesce(nullif(trim(t.WorkName), ''), lpad(t.ID::text, 2, '0')) as Code) c
   where coalesce(trim(d.N), '') <> ''
     and c.Code in ('01', '02', '03', '04', '05', '06', '07', '08', '09', '10', '11', '12', '13', '14', '15', '18', '21', '22',
                    '23', '24', '26', '27', '60', '61', '62', '81', '91')
   order by d.B desc nulls last, d.O desc limit 1
$$;

-- What the exchange needs of the subject is present: INN and KPP of an organisation, INN of an
-- entrepreneur, INN or passport or SNILS of a person.
create function core.SubjIdentifiable(v_subj_id integer) returns boolean
  language sql stable
as $$
  select case
           when u.SpReestr_ID in (16, 11) then coalesce(trim(u.INN), '') <> ''
                                               and coalesce(trim(core.SubjCodeAt(u.ID, 'KPP', current_date)), '') <> ''
           when u.SpReestr_ID = 18 then coalesce(trim(u.INN), '') <> ''
           when u.SpReestr_ID = 17 then coalesce(trim(u.INN), '') <> '' or core.SubjPassportCode(u.ID) is not null
                                        or coalesce(trim(core.SubjCodeAt(u.ID, 'SNILS', current_date)), '') <> ''
           else true end
    from UrFiz u where u.ID = v_subj_id
$$;

-- The payer identifier of the exchange's second version: "1", the document's kind and its series
-- and number for a person; "200", INN and KPP for an organisation; "4000000000" and the INN for an
-- entrepreneur. Empty when the subject lacks what its kind needs.
create function public.GetEIPAlt(v_subj_id integer) returns varchar
  language plpgsql stable
as $$
declare
  u record;
  v_code text;
  v_doc text;
  v_kpp text;
begin
  select s.* into u from UrFiz s where s.ID = v_subj_id;
  if not found then
    return '';
  end if;
  if u.SpReestr_ID in (16, 11) then
    v_kpp := trim(core.SubjCodeAt(u.ID, 'KPP', current_date));
    if coalesce(trim(u.INN), '') = '' or coalesce(v_kpp, '') = '' then
      return '';
    end if;
    return '200' || left(rpad(trim(u.INN), 10, '0'), 10) || left(rpad(v_kpp, 9, '0'), 9);
  elsif u.SpReestr_ID = 18 then
    return case when coalesce(trim(u.INN), '') = '' then '' else '4000000000' || left(rpad(trim(u.INN), 12, '0'), 12) end;
  end if;
  v_code := core.SubjPassportCode(u.ID);
  if v_code is not null then
    select regexp_replace(coalesce(p.S, '') || coalesce(p.N, ''), '[^0-9A-Za-zА-Яа-я]', '', 'g') into v_doc
      from (select x.PaspSer as S, x.PaspNum as N, x.BegDat as B, x.ID as O from Pasp x
             where x.Key_ID = u.ID and coalesce(x.BegDat, timestamp '1900-01-01') <= current_date
               and coalesce(x.EndDat, timestamp '2079-01-01') >= current_date
            union all select u.PaspSer, u.PaspNum, timestamp '1900-01-01', 0) p
     where coalesce(trim(p.N), '') <> '' order by p.B desc nulls last, p.O desc limit 1;
    return '1' || v_code || lpad(right(v_doc, 19), 19, '0');
  end if;
  v_doc := regexp_replace(coalesce(core.SubjCodeAt(u.ID, 'SNILS', current_date), ''), '[^0-9]', '', 'g');
  if v_doc <> '' then
    return '114' || lpad(v_doc, 19, '0');
  end if;
  if coalesce(trim(u.INN), '') <> '' then
    return '124' || lpad(trim(u.INN), 19, '0');
  end if;
  return '';
end
$$;

create function public.UIN_Check_UIP(v_subj_id integer, inout v_rescode integer, inout v_resstr text)
  language plpgsql stable
as $$
declare
  u record;
  v_kpp text;
  v_inn text;
  v_eip text;
  v_version integer := coalesce(nullif(regexp_replace(GetConst('GISGMP_Version_Dialog', '0'), '[^0-9]', '', 'g'), '')::integer, 0);
  v_ok boolean;
begin
  v_rescode := 0;
  select s.* into u from UrFiz s where s.ID = v_subj_id;
  if v_subj_id is null or not found then
    v_resstr := 'Субъект не указан';
    return;
  end if;
  v_inn := nullif(trim(u.INN), '');
  v_kpp := nullif(trim(core.SubjCodeAt(u.ID, 'KPP', current_date)), '');
  if u.SpReestr_ID in (16, 11) and v_inn is null and v_kpp is null then
    v_resstr := 'Отсутствует ИНН и КПП у юридического лица';
  elsif u.SpReestr_ID in (16, 11) and v_inn is null then
    v_resstr := 'Отсутствует ИНН у юридического лица';
  elsif u.SpReestr_ID in (16, 11) and v_kpp is null then
    v_resstr := 'Отсутствует КПП у юридического лица';
  elsif u.SpReestr_ID = 18 and v_inn is null then
    v_resstr := 'Отсутствует ИНН у ИП.';
  elsif u.SpReestr_ID = 17 and not core.SubjIdentifiable(u.ID) then
    v_resstr := 'Отсутствуют ИНН, паспортные данные и СНИЛС у физического лица';
  else
    v_resstr := 'Все необходимые данные присутствуют';
    if v_version < 2 and u.SpReestr_ID = 16 then
      v_eip := '2' || left(rpad(v_inn, 10, '0'), 10) || left(rpad(v_kpp, 9, '0'), 9);
    elsif v_version < 2 and u.SpReestr_ID = 18 then
      v_eip := '4' || left(rpad(v_inn, 12, '0'), 12);
    else
      v_eip := GetEIPAlt(u.ID);
    end if;
    v_ok := case when v_version < 2
                 then v_eip ~ ('^((2\d{14}[A-Z0-9]{2}\d{3})|(3\d{14}[A-Z0-9]{2}\d{3}|3\d{9}[A-Z0-9]{2}\d{3})|(4\d{12})|'
                               '(((0[1-9])|(1[0-4])|(2[12456789])|(3[0]))[0-9a-zA-Zа-яА-Я]{20}\d{3}))$')
                 else v_eip ~ ('^((([1])((0[1-9])|(1[0-5])|(2[12456789])|3[0])([0-9a-zA-Zа-яА-Я]{19}))|'
                               '(([2-3])00((\d{10})[0-9a-zA-Zа-яА-Я]{9}))|(([4])00(0000000[0-9a-zA-Zа-яА-Я]{12})))$') end;
    if v_ok then
      v_resstr := v_resstr || ', ЕИП ' || v_eip || ' корректен.';
      v_rescode := 1;
    else
      v_resstr := v_resstr || ', однако единый идентификатор плательщика (ЕИП) ' || coalesce(v_eip, '') || ' некорректен.';
    end if;
  end if;
end
$$;

-- The nightly upkeep of the identifiers' log.
create function public.UIN_Log_EIP_UPD_UINSPState_id() returns void
  language plpgsql
as $$
declare
  v_batches integer;
begin
  -- subjects that can now be named go back to the queue, those that cannot leave it
  update UIN_log l set UINSpState_ID = 1, LastAccess = localtimestamp
    from UIN u
   where u.GUID = l.UIN_GUID and l.UINSpState_ID in (5, 100) and core.SubjIdentifiable(u.Subj_ID);
  update UIN_log l set UINSpState_ID = 100, LastAccess = localtimestamp,
         Text_error = 'Отсутствут ЕИП у субъекта начисления (примечание: для выявления таких субъектов воспользуйтесь '
                      'запросом "100_ГИС ГМП, список субъектов с УИН, но без ЕИП")'
    from UIN u
   where u.GUID = l.UIN_GUID and l.UINSpState_ID = 1 and not coalesce(core.SubjIdentifiable(u.Subj_ID), true);
  -- what the exchange already holds is sent again as a change
  update UIN_log l set ExportDat = coalesce(l.LoadDat, current_date), UINSpStatus_ID = 2,
         UINSpState_ID = case when s.UINSpMainState_ID = 0 then 0 else 1 end, LastAccess = localtimestamp
    from UINSpState s
   where s.ID = l.UINSpState_ID and s.UINSpMainState_ID in (0, 1, 2)
     and l.Text_error = 'ГИС ГМП: Импортируемые данные уже присутствуют в Системе';
  -- the response packages' keys go in batches of a hundred
  v_batches := (select count(*) from UIN_log where Text_Response is not null) / 100 - 1;
  for i in 1 .. greatest(v_batches, 0) loop
    update UIN_log set Resp_Package_Id = null
     where ID in (select ID from UIN_log where Resp_Package_Id is not null order by ID limit 100);
  end loop;
  if exists (select 1 from Const k where lower(k.WorkName) = lower('Buh_BP_AVGSum_PerAVGS')
                                    and k.LastAccess < current_date - 1) then
    perform core.FutureAvgRate(GetTekDate());
  end if;
end
$$;
