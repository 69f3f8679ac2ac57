-- Mass-operation steps on documents and deletion: a premises object deleted with everything attached
-- to it, a sale or privatisation document of a contract, a payment notice of a lease, a notice of
-- changed payment details of a subject; and the small database functions they ask.

-- 'Y' when the object or its main object has a current classification of the category.
create function core.HasClassification(v_obj_id integer, v_dat timestamp, v_category varchar, v_element varchar)
  returns varchar
  language sql stable
as $$
  select case when exists (
    select 1 from Classification c
      join SpClassificationCategory k on k.ID = c.SpClassificationCategory_ID
      left join SpClassification e on e.ID = c.SpClassification_ID
     where c.Key_ID in (select v_obj_id union all select a.MainObj_ID from Appart a where a.ID = v_obj_id and a.MainObj_ID is not null
                        union all select a.Obj_ID from Appart a where a.ID = v_obj_id and a.Obj_ID is not null)
       and k.WorkName = v_category
       and (v_element is null or k.NotNeedClassification = 'Y' or e.WorkName = v_element)
       and coalesce(v_dat, GetTekDate()) between coalesce(c.BegDat, timestamp '1900-01-01') and coalesce(c.EndDat, timestamp '2079-01-01'))
  then 'Y' else 'N' end
$$;

create function public.IsEmergency(v_obj_id integer, v_dat timestamp default null) returns varchar
  language sql stable
  as $$select core.HasClassification(v_obj_id, v_dat, 'Emergency', null)$$;

create function public.IsUninhabitable(v_obj_id integer, v_dat timestamp default null) returns varchar
  language sql stable
  as $$select core.HasClassification(v_obj_id, v_dat, 'Uninhabitable', 'Uninhabitable')$$;

-- 'N' when the subject is a party of another current privatisation contract (type 131) dated after its
-- 18th birthday.
create function public.CanChooseUrFizForGPrivatForm(v_urfiz_id integer, v_arenda_id integer) returns varchar
  language sql stable
as $$
  select case when exists (
    select 1 from ArSubj s
      join Arenda a on a.ID = s.Key_ID
      join UrFiz u on u.ID = s.Subj_ID
     where s.Subj_ID = v_urfiz_id and s.Key_ID <> coalesce(v_arenda_id, 0) and coalesce(s.IsDel, 'N') <> 'Y'
       and a.SpArDogType_ID = 131 and a.SpState_ID in (2, 21)
       and u.DatR is not null and a.DogDat > u.DatR + interval '18 years')
  then 'N' else 'Y' end
$$;

-- Deletes the rows of a table whose column holds one of the ids, each column audited as deleted
-- first; the table and the column come from the fixed calls of this file only.
create function core.DeleteAudited(v_table varchar, v_col varchar, v_ids integer[], v_card integer, v_userid integer)
  returns void
  language plpgsql
as $$
declare
  r record;
  f record;
begin
  for r in execute format('select t.ID, to_jsonb(t) as J from %I t where t.%I = any ($1)', lower(v_table), lower(v_col))
    using v_ids
  loop
    for f in select * from jsonb_each_text(r.J) loop
      perform spAUDIT(f.key, v_table, 3, r.ID, v_card, v_userid, f.value, null);
    end loop;
  end loop;
  execute format('delete from %I where %I = any ($1)', lower(v_table), lower(v_col)) using v_ids;
end
$$;

create function public.massoperdeleteappart(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_objectid integer,
    v_spreestr_id integer, inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_subs integer[] := array(select a.ID from Appart a where a.Parent_ID = v_objectid and a.ID <> v_objectid);
  v_all integer[];
  v_parts integer[];
  v_tables constant varchar[] := array['PodReestr', 'NReestr', 'Files', 'Images', 'Adr', 'Owners', 'Cost', 'Code', 'Docs', 'Com'];
  v_table varchar;
begin
  select * into o from core.MassOperObject(v_objectid);
  v_resstr := case
    when not o.Found then 'Объект с кодом "' || coalesce(v_objectid::varchar, '') || '" не найден!'
    when coalesce(v_spreestr_id not between 1 and 10 and v_spreestr_id <> 12, true)
      then 'Данный объект не является объектом реестра НИ,ДИ,ИК,АДП!'
    when not exists (select 1 from Appart a where a.ID = v_objectid) then 'Данный объект в базе не найден!'
    when AdmUserCanMain(v_userid, o.SpBase_ID, o.SpReestr_ID, 5, o.SpState_ID, -1, '', '', -1) is distinct from 1
      then 'Отсутствует право на удаление!'
    when exists (select 1 from ArObj r where r.Obj_ID = v_objectid) then 'Данный объект присутствует в договоре!'
    when exists (select 1 from ArObj r where r.Obj_ID = any (v_subs)) then 'Подобъект данного объекта присутствует в договоре!'
    when exists (select 1 from Isk i where i.Obj_ID = v_objectid) then 'Данный объект присутствует в иске!'
    when exists (select 1 from Isk i where i.Obj_ID = any (v_subs)) then 'Подобъект данного объекта присутствует в иске!'
    when exists (select 1 from IskMeetingAgenda m where m.Obj_ID = v_objectid)
      then 'Данный объект присутствует в межведомственной комиссии!'
    when exists (select 1 from IskMeetingAgenda m where m.Obj_ID = any (v_subs))
      then 'Подобъект данного объекта присутствует в межведомственной комиссии!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_objectid, v_massoper_id, v_resstr);
    return;
  end if;

  v_all := v_subs || v_objectid;
  v_parts := array(select p.ID from Parts p where p.Key_ID = any (v_all));
  foreach v_table in array v_tables loop
    perform core.DeleteAudited(v_table, 'Key_ID', v_all, v_objectid, v_userid);
  end loop;
  perform core.DeleteAudited('Koef', 'Key_ID', v_all || v_parts, v_objectid, v_userid);
  perform core.DeleteAudited('PartsDesc', 'Parts_ID', v_all || v_parts, v_objectid, v_userid);
  perform core.DeleteAudited('PartsNazn', 'Parts_ID', v_parts, v_objectid, v_userid);
  perform core.DeleteAudited('Parts', 'ID', v_parts, v_objectid, v_userid);
  perform core.DeleteAudited('AuctionBidder', 'Auction_ID',
                             array(select a.ID from Auction a where a.Key_ID = any (v_all)), v_objectid, v_userid);
  foreach v_table in array array['Auction', 'Hist', 'StatusK', 'CommentK', 'Checks', 'Dates'] loop
    perform core.DeleteAudited(v_table, 'Key_ID', v_all, v_objectid, v_userid);
  end loop;
  perform core.DeleteAudited('Appart', 'ID', v_subs, v_objectid, v_userid);
  perform core.DeleteAudited('Appart', 'ID', array[v_objectid], v_objectid, v_userid);
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена!';
  perform SetMassOperProtocol(v_objectid, 2, 0, v_massoper_id, v_resstr, null);
end
$$;

-- An equal document of a card: every field equal, missing ones counting as empty.
create function core.EqualDocOf(v_key_id integer, v_doc core.MassOperDoc, v_itemnum integer default null)
  returns integer
  language sql stable
as $$
  select d.ID from Docs d
   where d.Key_ID = v_key_id and coalesce(d.NDoc, '') = coalesce(v_doc.NDoc, '')
     and coalesce(d.DDoc, timestamp '1900-01-01') = coalesce(v_doc.DDoc, timestamp '1900-01-01')
     and coalesce(d.EndDat, timestamp '1900-01-01') = coalesce(v_doc.EndDat, timestamp '1900-01-01')
     and coalesce(d.OutNDoc, '') = coalesce(v_doc.OutNDoc, '') and coalesce(d.Name, '') = coalesce(v_doc.Name, '')
     and coalesce(d.SpDocNapr_ID, 0) = coalesce(v_doc.SpDocNapr_ID, 0) and coalesce(d.SpDocType_ID, 0) = coalesce(v_doc.SpDocType_ID, 0)
     and coalesce(d.SpDocIst_ID, 0) = coalesce(v_doc.SpDocIst_ID, 0) and coalesce(d.SpDocState_ID, 0) = coalesce(v_doc.SpDocState_ID, 0)
     and coalesce(d.Prim, '') = coalesce(v_doc.Prim, '') and coalesce(d.DELO_ID, 0) = coalesce(v_doc.EDOInt_ID, 0)
     and coalesce(d.QADE_ID, '00000000-0000-0000-0000-000000000000') = coalesce(v_doc.EDOGUID_ID, '00000000-0000-0000-0000-000000000000')
     and coalesce(d.SpDocsTemplate_ID, 0) = coalesce(v_doc.SpDocsTemplate_ID, 0)
     and coalesce(d.ItemNum, 0) = coalesce(v_itemnum, 0)
   order by d.ID limit 1
$$;

create function public.massoperadddoconprivatization(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_objnumber integer,
    v_groupnum integer, v_key_id integer, v_ndoc varchar, v_ddoc timestamp, v_enddat timestamp, v_outndoc varchar,
    v_name varchar, v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_prim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    v_docosnlist varchar, inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_enddat, v_outndoc, v_name, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_prim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_napr varchar := (select n.WorkName from SpDocNapr n where n.ID = v_spdocnapr_id);
  v_confirm boolean;
  v_table varchar;
  c record;
  v_docs_id integer;
  v_reason integer;
  v_end timestamp;
  r record;
  v_copy integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_confirm := v_napr = 'ConfirmationOfPrivatization';
  v_resstr := case
    when not o.Found then 'Объект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when v_ddoc is null then 'Дата документа обязательно должна быть указана!'
    when v_confirm and exists (select 1 from ArObj x where x.Key_ID = v_key_id and coalesce(x.IsDel, 'N') <> 'Y'
                                  and (IsEmergency(x.Obj_ID, v_ddoc) = 'Y' or IsUninhabitable(x.Obj_ID, v_ddoc) = 'Y'))
      then 'Объект договора является аварийным/непригодным для проживания!'
    when v_confirm and o.SpReestr_ID = 131
         and exists (select 1 from ArSubj s where s.Key_ID = v_key_id and coalesce(s.IsDel, 'N') <> 'Y'
                        and CanChooseUrFizForGPrivatForm(s.Subj_ID, v_key_id) = 'N')
      then 'Субъект договора уже участвовал в приватизации!'
    when core.EqualDocOf(v_key_id, v_doc, v_groupnum) is not null then 'У данного объекта уже имеется указанный документ!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  v_docs_id := gen.GetGenValue('Docs');
  perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  update Docs set ItemNum = v_groupnum where ID = v_docs_id;

  v_table := case when exists (select 1 from Arenda a where a.ID = v_key_id) then 'Arenda'
                  when exists (select 1 from LArenda a where a.ID = v_key_id) then 'LArenda' end;
  if v_table is not null then
    -- the table is one of the two contract tables found above
    execute format('select DogDat, SpState_ID, EndDat from %I where ID = $1', lower(v_table)) into c using v_key_id;
    if v_confirm and c.DogDat is null and coalesce(c.SpState_ID not in (2, 21), true) then
      execute format('update %I set DogDat = $1, SpState_ID = 2, LastAccess = now() where ID = $2', lower(v_table))
        using v_ddoc, v_key_id;
      perform core.AuditChange(v_table, v_key_id, v_key_id, v_userid, array['DogDat', 'SpState_ID'],
                               array[null, c.SpState_ID::varchar], array[v_ddoc::varchar, '2']);
    elsif v_napr = 'DenialOfPrivatization' and c.EndDat is null and c.SpState_ID is distinct from 3 then
      execute format('update %I set EndDat = $1, EndReason = $2, SpState_ID = 3, LastAccess = now() where ID = $3',
                     lower(v_table)) using v_ddoc, 'Отказ от приватизации', v_key_id;
      perform core.AuditChange(v_table, v_key_id, v_key_id, v_userid, array['EndDat', 'EndReason', 'SpState_ID'],
                               array[null, null, c.SpState_ID::varchar], array[v_ddoc::varchar, 'Отказ от приватизации', '3']);
    end if;
    if GetConst('AutomationExclusion', 'N') = 'Y' then
      execute format('select DogDat, SpState_ID from %I where ID = $1', lower(v_table)) into c using v_key_id;
      if c.SpState_ID in (2, 21) then
        v_reason := (select s.ID from SpArhReason s where s.WorkName = 'Privat' order by s.ID limit 1);
        v_end := case when c.DogDat > timestamp '1900-01-01' then c.DogDat - interval '1 day' else c.DogDat end;
        for r in select a.ID, a.SpState_ID, 'Appart' as T from ArObj x join Appart a on a.ID = x.Obj_ID
                  where x.Key_ID = v_key_id and coalesce(x.IsDel, 'N') <> 'Y' and a.SpState_ID in (2, 21) and a.EndDat is null
                 union all
                 select a.ID, a.SpState_ID, 'Land' from ArObj x join Land a on a.ID = x.Obj_ID
                  where x.Key_ID = v_key_id and coalesce(x.IsDel, 'N') <> 'Y' and a.SpState_ID in (2, 21) and a.EndDat is null
        loop
          -- the table is Appart or Land from the query above
          execute format('update %I set SpState_ID = 3, EndDat = $1, SpArhReason_ID = $2, LastAccess = now() where ID = $3',
                         lower(r.T)) using v_end, v_reason, r.ID;
          perform core.AuditChange(r.T, r.ID, r.ID, v_userid, array['SpState_ID', 'EndDat', 'SpArhReason_ID'],
                                   array[r.SpState_ID::varchar, null, null], array['3', v_end::varchar, v_reason::varchar]);
          if not exists (select 1 from Docs d where d.Key_ID = r.ID and d.NDoc is not distinct from v_ndoc
                            and d.DDoc is not distinct from v_ddoc and d.SpDocNapr_ID = 2) then
            v_copy := gen.GetGenValue('Docs');
            perform core.MassOperInsertDoc(v_copy, r.ID, v_userid,
              row(v_ndoc, v_ddoc, v_enddat, v_outndoc, v_name, 2, v_spdoctype_id, v_spdocist_id, v_spdocstate_id, v_prim,
                  v_edoint_id, v_edoguid_id, v_edostr_id, v_spdocstemplate_id)::core.MassOperDoc);
          end if;
        end loop;
      end if;
    end if;
  end if;
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperadddocreceiptnotification(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_god integer, v_spperiod_id integer, v_prim varchar,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_land boolean := exists (select 1 from LArenda a where a.ID = v_key_id);
  v_claim boolean;
  v_type integer;
  v_sum numeric;
  v_key varchar := 'Код=К/У-' || coalesce(v_god::varchar, '') || '-' || coalesce(v_spperiod_id::varchar, '');
  v_name varchar;
  v_note varchar;
  v_docs_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_claim := coalesce((select t.IsPretension = 'Y' from Arenda a join SpArDogType t on t.ID = a.SpArDogType_ID where a.ID = v_key_id),
                      (select t.IsPretension = 'Y' from LArenda a join SpLArDogType t on t.ID = a.SpLArDogType_ID where a.ID = v_key_id),
                      false);
  v_type := case when v_claim then 10 else 11 end;
  v_sum := greatest(coalesce((select sum(n.Summa) from UNachPlat n
                                where n.Arenda_ID = v_key_id and n.SpUNPState_ID = 2 and n.SpUNPType_ID = v_type
                                  and n.God = v_god and n.SpPeriod_ID = v_spperiod_id), 0)
                    + coalesce(UGetDolgOnDat(0, core.MainSubjOnDat(v_key_id, GetTekDate()), v_key_id, GetTekDate(), 0, 0), 0), 0);
  v_name := 'Квитанция/уведомление по оплате за аренду ' || case when v_land then 'земельного участка' else 'недвижимого имущества' end;
  v_note := coalesce(v_prim, '') || E'\r\n' || lower(coalesce((select p.FullName from SpPeriod p where p.ID = v_spperiod_id), ''))
            || ' ' || coalesce(v_god::varchar, '') || ' года на сумму ' || to_char(v_sum, 'FM999999999990.00') || ' руб. ('
            || v_key || ')';
  v_resstr := case
    when not o.Found then 'Объект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when v_god is null or v_spperiod_id is null or v_god not between 1900 and 2079 then 'Период оплаты указан не корректно!'
    when v_spdocnapr_id is null or v_spdoctype_id is null
      then case when v_spdocnapr_id is null then 'Направление документа не указано ' else '' end
           || case when v_spdoctype_id is null then 'Тип документа не указан' else '' end || '!'
    when exists (select 1 from Docs d where d.Key_ID = v_key_id and d.SpDocNapr_ID = v_spdocnapr_id
                    and d.SpDocType_ID = v_spdoctype_id and position(v_key in coalesce(d.Prim, '')) > 0)
      then 'В карточке данного договора уже имеется квитанция/уведомление за указанный период!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  v_docs_id := gen.GetGenValue('Docs');
  perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid,
    row(null, GetTekDate(), null, null, v_name, v_spdocnapr_id, v_spdoctype_id, 3, null, v_note, null, null, null, null)::core.MassOperDoc);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

-- A notice of changed payment details added to a subject once per key text.
create function public.massoperadddocchangedetailsplat(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_name varchar, v_prim varchar,
    v_keystr varchar, inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_docs_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when not o.Found or not exists (select 1 from UrFiz u where u.ID = v_key_id)
      then 'Субъект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when v_spdocnapr_id is null or v_spdoctype_id is null
      then case when v_spdocnapr_id is null then 'Направление документа не указано ' else '' end
           || case when v_spdoctype_id is null then 'Тип документа не указан' else '' end || '!'
    when exists (select 1 from Docs d where d.Key_ID = v_key_id and d.SpDocNapr_ID = v_spdocnapr_id
                    and d.SpDocType_ID = v_spdoctype_id and coalesce(d.IsDel, 'N') <> 'Y'
                    and position(coalesce(v_keystr, '') in coalesce(d.Prim, '')) > 0)
      then 'В карточке субъекта уже имеется данное уведомление!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  v_docs_id := gen.GetGenValue('Docs');
  perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid,
    row(null, GetTekDate(), null, null, v_name, v_spdocnapr_id, v_spdoctype_id, v_spdocist_id, null,
        case when coalesce(v_keystr, '') = '' then v_prim else core.AppendText(v_prim, E'\r\n', v_keystr) end,
        null, null, null, null)::core.MassOperDoc);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;
