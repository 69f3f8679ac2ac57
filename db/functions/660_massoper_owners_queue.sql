-- Mass-operation steps on owners (a subject of a right added or replacing the current ones), on the
-- large-family queue (exclusion), on sub-registers, encumbrances and classifications.

-- An owner row written with its audit; gives back its id.
create function core.InsertOwner(v_key_id integer, v_userid integer, v_docs_id integer, v_spowner_id integer,
                                 v_spownertype_id integer, v_begdat timestamp, v_enddat timestamp, v_sphozved_id integer,
                                 v_spvidsob_id integer, v_dolja_up numeric, v_dolja_down numeric) returns integer
  language plpgsql
as $$
declare
  v_id integer := gen.GetGenValue('Owners');
begin
  insert into Owners (ID, Key_ID, Docs_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, SpHozVed_ID, SpVidSob_ID, Dolja_Up,
                      Dolja_Down, LastAccess)
  values (v_id, v_key_id, v_docs_id, v_spowner_id, v_spownertype_id, v_begdat, v_enddat, v_sphozved_id, v_spvidsob_id,
          v_dolja_up, v_dolja_down, now());
  perform core.AuditInsert('Owners', v_id, v_key_id, v_userid,
    array['Docs_ID', 'SpOwner_ID', 'SpOwnerType_ID', 'BegDat', 'EndDat', 'SpHozVed_ID', 'SpVidSob_ID'],
    array[v_docs_id::varchar, v_spowner_id::varchar, v_spownertype_id::varchar, to_char(v_begdat, 'DD.MM.YYYY'),
          to_char(v_enddat, 'DD.MM.YYYY'), v_sphozved_id::varchar, v_spvidsob_id::varchar]);
  return v_id;
end
$$;

create function public.changeowner(
    v_userid integer, v_opertype integer, v_mode integer, v_key_id integer, v_spowner_id integer,
    v_spownertype_id integer, v_dolja_up numeric, v_dolja_down numeric, v_begdat timestamp, v_enddat timestamp,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  v_on timestamp := coalesce(v_begdat, timestamp '1900-01-01');
  o record;
  r record;
  v_docs_id integer;
  v_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_hasdoc and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
    when v_spowner_id is null then 'Субъект не указан!'
    when exists (select 1 from Owners w where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_spownertype_id
                    and w.SpOwner_ID = v_spowner_id and coalesce(w.IsDel, 'N') <> 'Y'
                    and v_on between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01'))
      then 'Операция по данному объекту уже выполнялась!'
    -- without a start date any owner of the type would be crossed
    when v_mode = 1 and v_begdat is null
         and exists (select 1 from Owners w where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_spownertype_id
                        and coalesce(w.IsDel, 'N') <> 'Y')
      then 'Необходимо указать дату начала действия, т.к. у данного объекта имеется субъект права указанного типа!'
    when v_mode = 1 and exists (select 1 from Owners w where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_spownertype_id
                                   and coalesce(w.IsDel, 'N') <> 'Y' and coalesce(w.BegDat, timestamp '1900-01-01') >= v_on)
      then 'У данного объекта имеется субъект права с датой начала действия равной или более поздней, чем указанная!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := 2;
    return;
  end if;
  if v_hasdoc then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  end if;
  if v_mode = 1 then
    for r in select w.ID, w.EndDat from Owners w
              where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_spownertype_id and coalesce(w.IsDel, 'N') <> 'Y'
                and v_on between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01')
    loop
      update Owners set EndDat = v_on - interval '1 day', LastAccess = now() where ID = r.ID;
      perform spAUDIT('EndDat', 'Owners', 2, r.ID, v_key_id, v_userid, r.EndDat::varchar, (v_on - interval '1 day')::varchar);
    end loop;
  end if;
  v_id := gen.GetGenValue('Owners');
  insert into Owners (ID, Key_ID, Docs_ID, SpOwner_ID, SpOwnerType_ID, Dolja_Up, Dolja_Down, BegDat, EndDat, LastAccess)
  values (v_id, v_key_id, v_docs_id, v_spowner_id, v_spownertype_id, v_dolja_up, v_dolja_down, v_begdat, v_enddat, now());
  perform core.AuditInsert('Owners', v_id, v_key_id, v_userid, array['Docs_ID', 'SpOwner_ID', 'SpOwnerType_ID', 'BegDat', 'EndDat'],
                           array[v_docs_id::varchar, v_spowner_id::varchar, v_spownertype_id::varchar, v_begdat::varchar,
                                 v_enddat::varchar]);
  if v_hasdoc then
    perform core.LinkOwnersDoc('OwnersDocsLink', v_id, v_docs_id, v_key_id, v_userid, 'Y');
  end if;
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена!';
end
$$;

-- Deletes an owner row with its document links, audited.
create function core.DeleteOwnerRow(v_owners_id integer, v_key_id integer, v_userid integer) returns void
  language plpgsql
as $$
begin
  perform core.DeleteAudited('OwnersDocsLink', 'Owners_ID', array[v_owners_id], v_key_id, v_userid);
  perform core.DeleteAudited('OwnersDocsOutLink', 'Owners_ID', array[v_owners_id], v_key_id, v_userid);
  perform core.DeleteAudited('Owners', 'ID', array[v_owners_id], v_key_id, v_userid);
end
$$;

-- The step's protocol rows carry the operation itself as their action.
create function public.massoperowners(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_key_id integer, v_urfiz_id integer,
    v_dat timestamp, v_spownertype_id integer, v_sphozved_id integer, v_spvidsob_id integer,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    v_dopndoc varchar, v_dopddoc timestamp, v_dopdocenddat timestamp, v_dopoutndoc varchar, v_dopdocname varchar,
    v_dopspdocnapr_id integer, v_dopspdoctype_id integer, v_dopspdocist_id integer, v_dopspdocstate_id integer,
    v_dopdocprim varchar, v_dopedoint_id integer, v_dopedoguid_id uuid, v_dopedostr_id varchar,
    v_dopspdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_dop core.MassOperDoc := row(v_dopndoc, v_dopddoc, v_dopdocenddat, v_dopoutndoc, v_dopdocname, v_dopspdocnapr_id,
                                v_dopspdoctype_id, v_dopspdocist_id, v_dopspdocstate_id, v_dopdocprim, v_dopedoint_id,
                                v_dopedoguid_id, v_dopedostr_id, v_dopspdocstemplate_id);
  o record;
  r record;
  v_docs_id integer;
  v_dop_id integer;
  v_id integer;
  v_close timestamp := v_dat - interval '1 day';
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when v_urfiz_id is null then 'Субъект не указан!'
    when v_dat is null then 'Дата начала действия не указана!'
    when v_spownertype_id is null then 'Тип субъекта не указан!'
    when v_spownertype_id = 1
      then 'Нельзя указывать балансодержателя! Воспользуйтесь операцией "Движение объектов: факт"'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := 2;
    perform SetMassOperProtocol(v_key_id, v_spmassoper_id, 2, v_massoper_id, v_resstr, null);
    return;
  end if;
  v_docs_id := core.ReuseOrInsertDoc(v_key_id, v_userid, v_doc);
  v_dop_id := core.ReuseOrInsertDoc(v_key_id, v_userid, v_dop);

  for r in select w.ID from Owners w where w.Key_ID = v_key_id and w.SpOwner_ID = v_urfiz_id
            and w.SpOwnerType_ID = v_spownertype_id and w.BegDat = v_dat loop
    perform core.DeleteOwnerRow(r.ID, v_key_id, v_userid);
  end loop;
  select w.ID, w.Docs_ID, w.SpHozVed_ID, w.SpVidSob_ID into r from Owners w
   where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_spownertype_id and w.BegDat = v_dat and coalesce(w.IsDel, 'N') <> 'Y'
   order by w.ID limit 1;
  if r.ID is not null then
    update Owners set Docs_ID = v_docs_id, SpHozVed_ID = v_sphozved_id, SpVidSob_ID = v_spvidsob_id, LastAccess = now()
     where ID = r.ID;
    perform core.AuditChange('Owners', r.ID, v_key_id, v_userid, array['Docs_ID', 'SpHozVed_ID', 'SpVidSob_ID'],
                             array[r.Docs_ID::varchar, r.SpHozVed_ID::varchar, r.SpVidSob_ID::varchar],
                             array[v_docs_id::varchar, v_sphozved_id::varchar, v_spvidsob_id::varchar]);
    v_spoperstatus_id := 2;
    v_resstr := 'Запись уже присутствовала, поэтому была обновлена!';
    perform SetMassOperProtocol(v_key_id, v_spmassoper_id, 2, v_massoper_id, v_resstr, null);
    return;
  end if;

  for r in select w.ID, w.EndDat, w.DocsOut_ID from Owners w
            where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_spownertype_id and coalesce(w.IsDel, 'N') <> 'Y'
              and v_dat between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01')
  loop
    if v_docs_id is not null and not exists (select 1 from OwnersDocsOutLink l where l.Owners_ID = r.ID
                                                and l.Docs_ID = v_docs_id and l.IsOsn = 'Y') then
      perform core.LinkOwnersDoc('OwnersDocsOutLink', r.ID, v_docs_id, v_key_id, v_userid, 'Y');
    end if;
    update Owners set EndDat = v_close, DocsOut_ID = v_docs_id, LastAccess = now() where ID = r.ID;
    perform core.AuditChange('Owners', r.ID, v_key_id, v_userid, array['EndDat', 'DocsOut_ID'],
                             array[to_char(r.EndDat, 'DD.MM.YYYY'), r.DocsOut_ID::varchar],
                             array[to_char(v_close, 'DD.MM.YYYY'), v_docs_id::varchar]);
    if v_dop_id is not null and not exists (select 1 from OwnersDocsOutLink l where l.Owners_ID = r.ID and l.Docs_ID = v_dop_id) then
      perform core.LinkOwnersDoc('OwnersDocsOutLink', r.ID, v_dop_id, v_key_id, v_userid, null);
    end if;
  end loop;
  v_id := core.InsertOwner(v_key_id, v_userid, v_docs_id, v_urfiz_id, v_spownertype_id, v_dat, null, v_sphozved_id,
                           v_spvidsob_id, null, null);
  if v_docs_id is not null then
    perform core.LinkOwnersDoc('OwnersDocsLink', v_id, v_docs_id, v_key_id, v_userid, 'Y');
  end if;
  if v_dop_id is not null then
    perform core.LinkOwnersDoc('OwnersDocsLink', v_id, v_dop_id, v_key_id, v_userid, 'N');
  end if;
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена!';
  perform SetMassOperProtocol(v_key_id, v_spmassoper_id, 0, v_massoper_id, v_resstr, null);
end
$$;

create function public.massoperexcludecmc(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_spcmcreasonout_id integer, v_dat timestamp,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  o record;
  c record;
  v_agelimit boolean := exists (select 1 from SpCMCReasonOut s where s.ID = v_spcmcreasonout_id and s.WorkName = 'AgeLimit');
  v_birth timestamp;
  v_age integer;
  v_out timestamp;
  v_docs_id integer;
  v_rn record;
begin
  select * into o from core.MassOperObject(v_key_id);
  select m.* into c from CitizensManyChildren m where m.ID = v_key_id;
  if v_agelimit then
    select min(x.D) into v_birth
      from (select u.DatR as D from CMCApplicant a join UrFiz u on u.ID = a.UrFiz_ID where a.Key_ID = v_key_id
            union all
            select coalesce(u.DatR, f.DatR) from Family f join SpFamily k on k.ID = f.SpFamily_ID
              left join UrFiz u on u.ID = f.UrFiz_ID
             where k.WorkName in ('Husband', 'Wife')
               and (f.Key_ID = v_key_id or f.Key_ID in (select a.UrFiz_ID from CMCApplicant a where a.Key_ID = v_key_id)
                    or f.Key_ID = c.UrFiz_ID)) x;
    v_out := v_birth + interval '36 years';
    -- the years completed, never rounded: 35 and a half is still 35
    v_age := GetAge(v_birth, v_dat, 0);
  else
    v_out := v_dat;
  end if;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, '')
      then 'Отсутствует право на редактирование карточки заявителя, участника очереди!'
    when core.MassOperDocGiven(v_doc) and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when v_spcmcreasonout_id is null or v_dat is null then 'Не указаны ключевые параметры операции!'
    when v_agelimit and v_birth is null then 'Возраст заявителей не определен!'
    when v_agelimit and v_age < 36 then 'Заявители не достигли предельного возраста!'
    when v_out is null then 'Дата исключения не определена!'
    when c.DatIn is not null and v_out < c.DatIn
      then 'Дата исключения (' || to_char(v_out, 'DD.MM.YYYY') || ') меньше даты постановки в очередь ('
           || to_char(c.DatIn, 'DD.MM.YYYY') || ')!'
    when c.SpState_ID = 3 and c.DatOut = v_out and c.SpCMCReasonOut_ID = v_spcmcreasonout_id
      then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  if core.MassOperDocGiven(v_doc) then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  end if;
  update CitizensManyChildren
     set SpState_ID = 3, Number = null, SpCMCReasonOut_ID = v_spcmcreasonout_id, DatOut = v_out, DocsOut_ID = v_docs_id,
         LastAccess = now()
   where ID = v_key_id;
  perform core.AuditChange('CitizensManyChildren', v_key_id, v_key_id, v_userid,
    array['SpState_ID', 'Number', 'SpCMCReasonOut_ID', 'DatOut', 'DocsOut_ID'],
    array[c.SpState_ID::varchar, c.Number::varchar, c.SpCMCReasonOut_ID::varchar, c.DatOut::varchar, c.DocsOut_ID::varchar],
    array['3', null, v_spcmcreasonout_id::varchar, v_out::varchar, v_docs_id::varchar]);
  select * into v_rn from renumcmc(c.SpCMCKind_ID, v_key_id, v_userid, 1, 0,
    'Изменение состояния карточки (код ' || v_key_id || ', номер в очереди ' || coalesce(c.Number::varchar, '') || ') на "Архивный"',
    'Массовая операция исключения из очереди', null, null, null);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, c.SpState_ID);
end
$$;

create function public.massoperpodreestr(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_sppodreestr_id integer, v_begdat timestamp, v_enddat timestamp,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  v_beg timestamp := v_begdat;
  v_end timestamp := v_enddat;
  o record;
  r record;
  v_docs_id integer;
  v_id integer;
  v_curcat integer;
  v_newcat integer;
begin
  if v_sppodreestr_id is null and v_beg is null and v_end is not null then
    v_beg := v_end + interval '1 day';
    v_end := null;
  end if;
  select * into o from core.MassOperObject(v_key_id);
  v_newcat := coalesce((select s.SpReestrCategory_ID from SpReestr s where s.ID = v_sppodreestr_id),
                       (select s.SpReestrCategory_ID from SpReestr s where s.ID = o.SpReestr_ID));
  v_curcat := coalesce((select s.SpReestrCategory_ID from PodReestr p join SpReestr s on s.ID = p.SpPodReestr_ID
                         where p.Key_ID = v_key_id
                           and GetTekDate() between coalesce(p.BegDat, timestamp '1900-01-01') and coalesce(p.EndDat, timestamp '2079-01-01')
                         order by p.BegDat desc nulls last limit 1),
                       (select s.SpReestrCategory_ID from SpReestr s where s.ID = o.SpReestr_ID));
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_hasdoc and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'PodReestr')
      then 'Отсутствует право на редактирование подреестра!'
    when v_sppodreestr_id is null and v_beg is null then 'Не указаны ключевые параметры операции!'
    when v_sppodreestr_id is not null
         and not exists (select 1 from SpReestr s where s.ID = v_sppodreestr_id and s.Reestr_ID = o.SpReestr_ID)
      then 'Указанный подреестр не является подреестром реестра данного объекта!'
    when (v_sppodreestr_id is not null
          and exists (select 1 from PodReestr p where p.Key_ID = v_key_id and p.SpPodReestr_ID = v_sppodreestr_id
                         and core.DayRange(p.BegDat, p.EndDat) && core.DayRange(v_beg, v_end)))
      or (v_sppodreestr_id is null
          and not exists (select 1 from PodReestr p where p.Key_ID = v_key_id
                             and coalesce(p.EndDat, timestamp '2079-01-01') >= v_beg))
      then 'Операция по данному объекту уже выполнялась!'
    when exists (select 1 from PodReestr p where p.Key_ID = v_key_id
                    and coalesce(p.BegDat, timestamp '1900-01-01') >= coalesce(v_beg, timestamp '1900-01-01'))
      then 'У данного объекта имеется подреестр с датой начала действия равной или более поздней, чем указанная!'
    when exists (select 1 from NReestr n where n.Key_ID = v_key_id and n.SimpleNumber is not null
                    and GetTekDate() between coalesce(n.BegDat, timestamp '1900-01-01') and coalesce(n.EndDat, timestamp '2079-01-01'))
         and v_newcat is distinct from v_curcat
      then 'У данного объекта имеется реестровый номер, связанный с подреестром!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  for r in select p.ID, p.EndDat from PodReestr p
            where p.Key_ID = v_key_id
              and coalesce(v_beg, timestamp '1900-01-01') between coalesce(p.BegDat, timestamp '1900-01-01')
                                                              and coalesce(p.EndDat, timestamp '2079-01-01')
  loop
    update PodReestr set EndDat = v_beg - interval '1 day', LastAccess = now() where ID = r.ID;
    perform spAUDIT('EndDat', 'PodReestr', 2, r.ID, v_key_id, v_userid, r.EndDat::varchar, (v_beg - interval '1 day')::varchar);
  end loop;
  if v_sppodreestr_id is not null then
    if v_hasdoc then
      v_docs_id := gen.GetGenValue('Docs');
      perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
    end if;
    v_id := gen.GetGenValue('PodReestr');
    insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat, EndDat, Docs_ID, LastAccess)
    values (v_id, v_key_id, v_sppodreestr_id, v_beg, v_end, v_docs_id, now());
    perform core.AuditInsert('PodReestr', v_id, v_key_id, v_userid, array['SpPodReestr_ID', 'BegDat', 'EndDat', 'Docs_ID'],
                             array[v_sppodreestr_id::varchar, v_beg::varchar, v_end::varchar, v_docs_id::varchar]);
  end if;
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperaddservitude(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_subj_id integer, v_subjname varchar, v_spservitudereason_id integer, v_s numeric, v_descript varchar,
    v_prim varchar, v_begdat timestamp, v_enddat timestamp, v_isclosecur varchar,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  v_name varchar := trim(coalesce(v_subjname, ''));
  o record;
  r record;
  v_owner integer;
  v_docs_id integer;
  v_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_owner := core.CurrentOwnerRow(v_key_id, array(select t.ID::integer from SpOwnerType t where upper(t.WorkName) = 'OWNER'));
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_hasdoc and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
    when v_name = '' then 'Субъект обременения не указан!'
    when v_spservitudereason_id is null then 'Причина обременения не указана!'
    when v_owner is null then 'Собственник объекта не указан!'
    when v_isclosecur = 'Y' and v_begdat is null
      then 'Для закрытия периода действия текущего обременения необходимо указать дату начала добавляемого обременения!'
    when exists (select 1 from Servitude s where s.Owners_ID = v_owner and trim(coalesce(s.SubjName, '')) = v_name
                    and s.SpServitudeReason_ID = v_spservitudereason_id)
      then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  if v_isclosecur = 'Y' then
    for r in select s.ID from Servitude s where s.Key_ID = v_key_id and s.EndDat is null
              and coalesce(s.BegDat, timestamp '1900-01-01') < v_begdat loop
      update Servitude set EndDat = v_begdat - interval '1 day', LastAccess = now() where ID = r.ID;
      perform spAUDIT('EndDat', 'Servitude', 2, r.ID, v_key_id, v_userid, null, (v_begdat - interval '1 day')::varchar);
    end loop;
  end if;
  if v_hasdoc then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  end if;
  v_id := gen.GetGenValue('Servitude');
  insert into Servitude (ID, Key_ID, Owners_ID, SpServitudeReason_ID, Subj_ID, SubjName, S, Docs_ID, Descript, Prim, BegDat,
                         EndDat, LastAccess)
  values (v_id, v_key_id, v_owner, v_spservitudereason_id, v_subj_id, v_name, v_s, v_docs_id, v_descript, v_prim, v_begdat,
          v_enddat, now());
  perform core.AuditInsert('Servitude', v_id, v_key_id, v_userid,
    array['Owners_ID', 'SpServitudeReason_ID', 'Subj_ID', 'SubjName', 'S', 'Docs_ID', 'Descript', 'Prim', 'BegDat', 'EndDat'],
    array[v_owner::varchar, v_spservitudereason_id::varchar, v_subj_id::varchar, v_name, v_s::varchar, v_docs_id::varchar,
          v_descript, v_prim, v_begdat::varchar, v_enddat::varchar]);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperclassification(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_opermode integer, v_spclassificationcategory_id integer, v_spclassification_id integer, v_prim varchar,
    v_begdat timestamp, v_enddat timestamp,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    v_docoutndoc varchar, v_docoutddoc timestamp, v_docoutdocenddat timestamp, v_docoutoutndoc varchar,
    v_docoutdocname varchar, v_docoutspdocnapr_id integer, v_docoutspdoctype_id integer, v_docoutspdocist_id integer,
    v_docoutspdocstate_id integer, v_docoutdocprim varchar, v_docoutedoint_id integer, v_docoutedoguid_id uuid,
    v_docoutedostr_id varchar, v_docoutspdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  k record;
  o record;
  r record;
  v_docs_id integer;
  v_id integer;
  v_link integer;
  v_old varchar;
begin
  select * into o from core.MassOperObject(v_key_id);
  select c.NotNeedClassification, c.WorkName into k from SpClassificationCategory c where c.ID = v_spclassificationcategory_id;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_spclassificationcategory_id is null then 'Категория не указана!'
    when v_spclassification_id is null and k.NotNeedClassification is distinct from 'Y' then 'Элемент не указан!'
    when v_hasdoc and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Classification')
      then 'Отсутствует право на редактирование классификаций!'
    when exists (select 1 from Classification c where c.Key_ID = v_key_id
                    and c.SpClassificationCategory_ID = v_spclassificationcategory_id
                    and coalesce(c.BegDat, timestamp '1900-01-01') >= coalesce(v_begdat, timestamp '1900-01-01'))
      then 'У данного объекта имеется классификация с датой начала действия равной или более поздней, чем указанная!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  if v_hasdoc then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  end if;
  if v_begdat is not null and v_begdat <> timestamp '1900-01-01' then
    for r in select c.ID, c.EndDat from Classification c
              where c.Key_ID = v_key_id and c.SpClassificationCategory_ID = v_spclassificationcategory_id
                and v_begdat between coalesce(c.BegDat, timestamp '1900-01-01') and coalesce(c.EndDat, timestamp '2079-01-01')
    loop
      update Classification set EndDat = v_begdat - interval '1 day', LastAccess = now() where ID = r.ID;
      perform spAUDIT('EndDat', 'Classification', 2, r.ID, v_key_id, v_userid, r.EndDat::varchar,
                      (v_begdat - interval '1 day')::varchar);
    end loop;
  end if;
  v_id := gen.GetGenValue('Classification');
  insert into Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, Docs_ID, BegDat, EndDat, Prim,
                              LastAccess)
  values (v_id, v_key_id, v_spclassificationcategory_id, v_spclassification_id, v_docs_id, v_begdat, v_enddat, v_prim, now());
  perform core.AuditInsert('Classification', v_id, v_key_id, v_userid,
    array['SpClassificationCategory_ID', 'SpClassification_ID', 'Docs_ID', 'BegDat', 'EndDat', 'Prim'],
    array[v_spclassificationcategory_id::varchar, v_spclassification_id::varchar, v_docs_id::varchar, v_begdat::varchar,
          v_enddat::varchar, v_prim]);
  if v_docs_id is not null then
    v_link := gen.GetGenValue('ClassificationDocsLink');
    insert into ClassificationDocsLink (ID, Classification_ID, Docs_ID, IsOsn, LastAccess)
    values (v_link, v_id, v_docs_id, 'Y', now());
    perform core.AuditInsert('ClassificationDocsLink', v_link, v_key_id, v_userid, array['Classification_ID', 'Docs_ID', 'IsOsn'],
                             array[v_id::varchar, v_docs_id::varchar, 'Y']);
  end if;
  if k.WorkName = 'LandDescript' and exists (select 1 from Land l where l.ID = v_key_id) then
    select l.Descript into v_old from Land l where l.ID = v_key_id;
    update Land set Descript = v_prim, LastAccess = now() where ID = v_key_id;
    perform spAUDIT('Descript', 'Land', 2, v_key_id, v_key_id, v_userid, v_old, v_prim);
  end if;
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;
