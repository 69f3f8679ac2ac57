-- Property put on the balance of an organisation (an intention, then the fact) and written off: the
-- balance-holder rows of Owners, the accounting values that move with an object in and out of the
-- treasury, the documents reused or made for the step.

-- The step's document of an object: an equal one (number, date, type and direction) is reused, else
-- it is made; none when no field of it is given.
create function core.ReuseOrInsertDoc(v_key_id integer, v_userid integer, v_doc core.MassOperDoc) returns integer
  language plpgsql
as $$
declare
  v_id integer;
begin
  if not core.MassOperDocGiven(v_doc) then
    return null;
  end if;
  select d.ID into v_id from Docs d
   where d.Key_ID = v_key_id and coalesce(d.IsDel, 'N') <> 'Y'
     and trim(coalesce(d.NDoc, '')) = trim(coalesce(v_doc.NDoc, '')) and d.DDoc is not distinct from v_doc.DDoc
     and d.SpDocType_ID is not distinct from v_doc.SpDocType_ID and d.SpDocNapr_ID is not distinct from v_doc.SpDocNapr_ID
   order by d.ID limit 1;
  if v_id is null then
    v_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_id, v_key_id, v_userid, v_doc);
  end if;
  return v_id;
end
$$;

-- The accounting value of an object on a date: 1 the balance (or cadastral) value, 2 the residual one.
create function core.TreasuryValue(v_key_id integer, v_dat timestamp, v_kind integer) returns integer
  language sql stable
as $$
  select c.ID from Cost c
   where c.Key_ID = v_key_id and coalesce(c.IsDel, 'N') <> 'Y' and c.Dat_In <= v_dat
     and (case when v_kind = 1
               then coalesce(c.ForCost_ID, c.SpCost_ID) in (1, coalesce((select t.ID from SpCost t where t.WorkName = 'CadastrCost' order by t.ID limit 1), 1))
               else coalesce(c.ForCost_ID, c.SpCost_ID) = 2 end)
   order by c.Dat_In desc, c.ID desc limit 1
$$;

-- Gives a value row to an owner row of the treasury; a row that belongs to another owner row already is
-- copied and the copy given. Gives back the row given.
create function core.GiveTreasuryValue(v_cost_id integer, v_owners_id integer, v_userid integer) returns integer
  language plpgsql
as $$
declare
  c Cost%rowtype;
begin
  if v_cost_id is null then
    return null;
  end if;
  select * into c from Cost where ID = v_cost_id;
  if c.Kazna_ID is null or c.Kazna_ID = v_owners_id then
    update Cost set Kazna_ID = v_owners_id, LastAccess = now() where ID = v_cost_id;
    perform spAUDIT('Kazna_ID', 'Cost', 2, v_cost_id, c.Key_ID, v_userid, c.Kazna_ID::varchar, v_owners_id::varchar);
    return v_cost_id;
  end if;
  c.ID := gen.GetGenValue('Cost');
  c.Kazna_ID := v_owners_id;
  c.IsDel := 'N';
  c.User_ID := v_userid;
  c.LastAccess := now();
  c.ChangeDat := now();
  insert into Cost select c.*;
  perform core.AuditInsert('Cost', c.ID, c.Key_ID, v_userid, array['SpCost_ID', 'ForCost_ID', 'Summa', 'Dat_In', 'Kazna_ID'],
                           array[c.SpCost_ID::varchar, c.ForCost_ID::varchar, c.Summa::varchar, c.Dat_In::varchar,
                                 c.Kazna_ID::varchar]);
  return c.ID;
end
$$;

-- A document linked to an owner row (arrival or departure), audited.
create function core.LinkOwnersDoc(v_table varchar, v_owners_id integer, v_docs_id integer, v_key_id integer,
                                   v_userid integer, v_isosn varchar) returns void
  language plpgsql
as $$
declare
  v_id integer := gen.GetGenValue(v_table);
begin
  -- the table is OwnersDocsLink or OwnersDocsOutLink
  execute format('insert into %I (ID, Owners_ID, Docs_ID, IsOsn, LastAccess) values ($1, $2, $3, $4, now())', lower(v_table))
    using v_id, v_owners_id, v_docs_id, v_isosn;
  perform core.AuditInsert(v_table, v_id, v_key_id, v_userid, array['Owners_ID', 'Docs_ID', 'IsOsn'],
                           array[v_owners_id::varchar, v_docs_id::varchar, v_isosn]);
end
$$;

-- The number template of an object's register category (of its current sub-register, else of its register).
create function core.ReestrTemplate(v_obj_id integer) returns varchar
  language sql stable
as $$
  select coalesce(b.NTemplate, c.NTemplate)
    from (select coalesce(
                   (select s.SpReestrCategory_ID from PodReestr p join SpReestr s on s.ID = p.SpPodReestr_ID
                     where p.Key_ID = v_obj_id and s.SpReestrCategory_ID is not null
                       and GetTekDate() between coalesce(p.BegDat, timestamp '1900-01-01') and coalesce(p.EndDat, timestamp '2079-01-01')
                     order by p.BegDat desc nulls last, p.ID desc limit 1),
                   (select s.SpReestrCategory_ID from SpReestr s where s.ID = (select o.SpReestr_ID from core.MassOperObject(v_obj_id) o)))
                 as Category_ID,
                 (select o.SpBase_ID from core.MassOperObject(v_obj_id) o) as SpBase_ID) x
    join SpReestrCategory c on c.ID = x.Category_ID
    left join SpReestrCategoryBase b on b.SpReestrCategory_ID = c.ID and b.SpBase_ID = x.SpBase_ID
$$;

create function public.massopersettledestateintention(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_urfiz_id integer, v_dat timestamp, v_sphozved_id integer, v_spvidsob_id integer,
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
  v_type integer := (select t.ID from SpOwnerType t where t.WorkName = 'FutureBalanceHolder' order by t.ID limit 1);
  o record;
  v_docs_id integer;
  v_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when v_type is null
      then 'Тип субъекта "Балансодержатель (намерение)" не найден (рабочее наименование "FutureBalanceHolder")!'
    when not o.Found then 'Объект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
    when v_dat is null then 'Дата начала действия не указана!'
    when exists (select 1 from Owners w where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_type
                    and coalesce(w.IsDel, 'N') <> 'Y' and coalesce(w.BegDat, timestamp '1900-01-01') >= v_dat)
      then 'У данного объекта имеется балансодержатель (намерение) с датой начала действия равной или более поздней, чем указанная!'
    when exists (select 1 from Owners w join Docs d on d.ID = w.Docs_ID
                  where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_type and w.SpOwner_ID = v_urfiz_id
                    and d.Key_ID = v_key_id and (d.DELO_ID = v_edoint_id or d.QADE_ID = v_edoguid_id))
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
  v_id := gen.GetGenValue('Owners');
  insert into Owners (ID, Key_ID, Docs_ID, SpOwner_ID, SpOwnerType_ID, BegDat, SpHozVed_ID, SpVidSob_ID, LastAccess)
  values (v_id, v_key_id, v_docs_id, v_urfiz_id, v_type, v_dat, v_sphozved_id, v_spvidsob_id, now());
  perform core.AuditInsert('Owners', v_id, v_key_id, v_userid,
    array['Docs_ID', 'SpOwner_ID', 'SpOwnerType_ID', 'BegDat', 'SpHozVed_ID', 'SpVidSob_ID'],
    array[v_docs_id::varchar, v_urfiz_id::varchar, v_type::varchar, v_dat::varchar, v_sphozved_id::varchar,
          v_spvidsob_id::varchar]);
  if v_docs_id is not null then
    perform core.LinkOwnersDoc('OwnersDocsLink', v_id, v_docs_id, v_key_id, v_userid, 'Y');
  end if;
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

-- The balance-holder (or land-user) row of an object valid on a date.
create function core.HolderRow(v_key_id integer, v_dat timestamp) returns Owners
  language sql stable
as $$
  select w.* from Owners w
   where w.Key_ID = v_key_id and w.SpOwnerType_ID in (1, 4) and coalesce(w.IsDel, 'N') <> 'Y'
     and v_dat between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01')
   order by w.BegDat desc nulls last, w.ID desc limit 1
$$;

-- The refusals of a move through the treasury, common to the fact and the write-off.
create function core.TreasuryRefusal(v_state integer, v_hasdoc boolean, v_island boolean, v_useost boolean,
                                     v_bal integer, v_ost integer) returns varchar
  language sql stable
as $$
  select case
    when coalesce(v_state not in (2, 21), true) then 'Движение в казне возможно только для актуальных и зарегистрированных объектов!'
    when not v_hasdoc then 'При движении в казне документ-основание обязательно должен быть указан!'
    when v_useost and v_ost is null and GetConst('WithBuh', 'N') = 'Y'
      then 'При движении в казне остаточная стоимость обязательно должна быть указана!'
    when v_island and not exists (select 1 from SpCost t where t.WorkName = 'CadastrCost')
      then 'Не определена кадастровая стоимость (рабочее наименование "CadastrCost")!'
    when v_bal is null and GetConst('WithBuh', 'N') = 'Y'
      then 'При движении в казне ' || case when v_island then 'кадастровая' else 'балансовая' end
           || ' стоимость обязательно должна быть указана!'
  end
$$;

-- Closes the current holder row: in the treasury case it takes the values with which it leaves; the
-- base document becomes its departure document.
create function core.CloseHolder(h Owners, v_key_id integer, v_dat timestamp, v_userid integer, v_kazna boolean,
                                 v_bal integer, v_ost integer, v_docs_id integer, v_kosgu integer, v_isspisout varchar)
  returns void
  language plpgsql
as $$
declare
  v_balout integer;
  v_ostout integer;
begin
  if v_kazna then
    v_balout := core.GiveTreasuryValue(v_bal, h.ID, v_userid);
    v_ostout := core.GiveTreasuryValue(v_ost, h.ID, v_userid);
  end if;
  if v_docs_id is not null
     and not exists (select 1 from OwnersDocsOutLink l where l.Owners_ID = h.ID and l.Docs_ID = v_docs_id and l.IsOsn = 'Y') then
    perform core.LinkOwnersDoc('OwnersDocsOutLink', h.ID, v_docs_id, v_key_id, v_userid, 'Y');
  end if;
  update Owners
     set EndDat = v_dat - interval '1 day', DocsOut_ID = v_docs_id, buhSpKOSGUOUT_ID = v_kosgu, BalOut_ID = v_balout,
         OstOut_ID = v_ostout, IsSpisOut = v_isspisout, LastAccess = now()
   where ID = h.ID;
  perform core.AuditChange('Owners', h.ID, v_key_id, v_userid,
    array['EndDat', 'DocsOut_ID', 'buhSpKOSGUOUT_ID', 'BalOut_ID', 'OstOut_ID', 'IsSpisOut'],
    array[h.EndDat::varchar, h.DocsOut_ID::varchar, h.buhSpKOSGUOUT_ID::varchar, h.BalOut_ID::varchar,
          h.OstOut_ID::varchar, h.IsSpisOut],
    array[(v_dat - interval '1 day')::varchar, v_docs_id::varchar, v_kosgu::varchar, v_balout::varchar,
          v_ostout::varchar, v_isspisout]);
end
$$;

create function public.massopersettledestatefact(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_urfiz_id integer, v_dat timestamp, v_sphozved_id integer, v_spvidsob_id integer, v_buhspkosgu_id integer,
    v_isspisout varchar, v_copyinvnum varchar,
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
  v_spis varchar := coalesce(v_isspisout, 'N');
  v_kaznaid integer := coalesce(nullif(trim(GetConst('Kazna_ID', '-1')), '')::integer, -1);
  v_island boolean := exists (select 1 from Land l where l.ID = v_key_id);
  o record;
  h Owners;
  v_type integer;
  v_intent boolean;
  v_kazna boolean;
  v_useost boolean;
  v_bal integer;
  v_ost integer;
  v_kosgu integer := v_buhspkosgu_id;
  v_docs_id integer;
  v_dop_id integer;
  v_id integer;
  v_balin integer;
  v_ostin integer;
  v_numstatus integer;
  v_numtext varchar;
  r record;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_type := case when v_island and v_urfiz_id is distinct from v_kaznaid then 4 else 1 end;
  h := core.HolderRow(v_key_id, v_dat);
  v_intent := exists (select 1 from Owners w where w.Key_ID = v_key_id and w.SpOwnerType_ID = 9 and w.SpOwner_ID = v_urfiz_id
                         and coalesce(w.IsDel, 'N') <> 'Y'
                         and v_dat between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01'));
  v_kazna := v_urfiz_id = v_kaznaid or h.SpOwner_ID = v_kaznaid;
  v_useost := v_kazna and not v_island and o.SpReestr_ID is distinct from 12;
  if v_kazna then
    v_bal := core.TreasuryValue(v_key_id, v_dat, 1);
    v_ost := case when v_useost then core.TreasuryValue(v_key_id, v_dat, 2) end;
  else
    v_kosgu := null;
  end if;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
    when v_urfiz_id is null then 'Балансодержатель не указан!'
    when v_dat is null then 'Дата начала действия не указана!'
    when h.SpOwner_ID = v_urfiz_id then 'Операция по данному объекту уже выполнялась!'
    when exists (select 1 from Owners w where w.Key_ID = v_key_id and w.SpOwnerType_ID = v_type
                    and coalesce(w.IsDel, 'N') <> 'Y' and coalesce(w.BegDat, timestamp '1900-01-01') >= v_dat)
      then 'У данного объекта имеется балансодержатель с датой начала действия равной или более поздней, чем указанная!'
    when v_kazna then core.TreasuryRefusal(o.SpState_ID, core.MassOperDocGiven(v_doc), v_island, v_useost, v_bal, v_ost)
  end;
  if v_resstr is null and GetConst('DenyBalansWithoutFuture', 'N') = 'Y' and not v_intent
     and o.SpReestr_ID is distinct from 8 and v_urfiz_id is distinct from v_kaznaid then
    v_resstr := 'Передача на баланс (факт) без предварительной операции намерения запрещена!';
  end if;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;

  begin
    for r in select w.ID, w.BegDat, w.EndDat from Owners w
              where w.Key_ID = v_key_id and w.SpOwnerType_ID = 9 and w.SpOwner_ID = v_urfiz_id and coalesce(w.IsDel, 'N') <> 'Y'
                and v_dat between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01')
    loop
      update Owners set EndDat = greatest(v_dat - interval '1 day', coalesce(r.BegDat, timestamp '1900-01-01')),
                        LastAccess = now() where ID = r.ID;
      perform spAUDIT('EndDat', 'Owners', 2, r.ID, v_key_id, v_userid, r.EndDat::varchar,
                      greatest(v_dat - interval '1 day', coalesce(r.BegDat, timestamp '1900-01-01'))::varchar);
    end loop;
    v_docs_id := core.ReuseOrInsertDoc(v_key_id, v_userid, v_doc);
    if h.ID is not null then
      perform core.CloseHolder(h, v_key_id, v_dat, v_userid, h.SpOwner_ID = v_kaznaid, v_bal, v_ost, v_docs_id, v_kosgu, v_spis);
    end if;
    if v_spis <> 'Y' then
      v_id := gen.GetGenValue('Owners');
      if v_urfiz_id = v_kaznaid then
        v_balin := core.GiveTreasuryValue(v_bal, v_id, v_userid);
        v_ostin := core.GiveTreasuryValue(v_ost, v_id, v_userid);
      end if;
      insert into Owners (ID, Key_ID, Docs_ID, SpOwner_ID, SpOwnerType_ID, BegDat, SpHozVed_ID, SpVidSob_ID, InvNum,
                          buhSpKOSGUIN_ID, BalIn_ID, OstIn_ID, LastAccess)
      values (v_id, v_key_id, v_docs_id, v_urfiz_id, v_type, v_dat, v_sphozved_id, v_spvidsob_id,
              case when v_copyinvnum = 'Y' then h.InvNum end, v_kosgu, v_balin, v_ostin, now());
      perform core.AuditInsert('Owners', v_id, v_key_id, v_userid,
        array['Docs_ID', 'SpOwner_ID', 'SpOwnerType_ID', 'BegDat', 'SpHozVed_ID', 'SpVidSob_ID', 'InvNum', 'BalIn_ID', 'OstIn_ID'],
        array[v_docs_id::varchar, v_urfiz_id::varchar, v_type::varchar, v_dat::varchar, v_sphozved_id::varchar,
              v_spvidsob_id::varchar, case when v_copyinvnum = 'Y' then h.InvNum end, v_balin::varchar, v_ostin::varchar]);
      if v_docs_id is not null then
        perform core.LinkOwnersDoc('OwnersDocsLink', v_id, v_docs_id, v_key_id, v_userid, 'Y');
      end if;
      v_dop_id := core.ReuseOrInsertDoc(v_key_id, v_userid, v_dop);
      if v_dop_id is not null then
        perform core.LinkOwnersDoc('OwnersDocsLink', v_id, v_dop_id, v_key_id, v_userid, 'N');
      end if;
    end if;
    perform spUserOper(v_key_id, v_userid, 400, GetTekDate(), (select m.Name from SpMassOper m where m.ID = v_spmassoper_id),
                       null, o.SpState_ID, null, null);
    if GetConst('AutoCreateNReestr', 'N') = 'Y' and core.ReestrTemplate(v_key_id) ~ '\[(НК|РН|ИНО)Балансодержателя' then
      select * into v_numstatus, v_numtext
        from massopergetreestrnumber(v_userid, null, null, v_opertype, v_key_id, o.SpReestr_ID, 0, v_dat, v_dat, 'Y',
                                     null, null, null, null, null, null, null, null, null, null, null, null, null, null,
                                     0, '');
      if v_numstatus = 2 then
        raise exception using errcode = 'OR001', message = v_numtext;
      end if;
    end if;
  exception when sqlstate 'OR001' then
    v_spoperstatus_id := 2;
    v_resstr := 'Ошибка при формировании реестрового номера объекта! ' || coalesce(sqlerrm, '');
    perform SetMassOperProtocol(v_key_id, 1, 2, v_massoper_id, v_resstr, null);
    return;
  end;
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена!';
  perform SetMassOperProtocol(v_key_id, 2, 0, v_massoper_id, v_resstr, null);
end
$$;

create function public.massoperwritedownestate(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_sparhreason_id integer, v_dat timestamp,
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
  v_kaznaid integer := coalesce(nullif(trim(GetConst('Kazna_ID', '-1')), '')::integer, -1);
  o record;
  a record;
  h Owners;
  v_table varchar;
  v_kazna boolean;
  v_useost boolean;
  v_bal integer;
  v_ost integer;
  v_docs_id integer;
  v_dop_id integer;
begin
  select 'Appart' as T, p.SpReestr_ID, p.SpBase_ID, p.SpState_ID, p.EndDat, p.SpArhReason_ID, p.DocsOut_ID into a
    from Appart p where p.ID = v_key_id;
  if a.T is null then
    select 'Land' as T, l.SpReestr_ID, l.SpBase_ID, l.SpState_ID, l.EndDat, l.SpArhReason_ID, l.DocsOut_ID into a
      from Land l where l.ID = v_key_id;
  end if;
  v_table := a.T;
  select * into o from core.MassOperObject(v_key_id);
  h := core.HolderRow(v_key_id, v_dat);
  v_kazna := h.SpOwner_ID = v_kaznaid;
  v_useost := v_kazna and v_table is distinct from 'Land' and o.SpReestr_ID is distinct from 12;
  if v_kazna then
    v_bal := core.TreasuryValue(v_key_id, v_dat, 1);
    v_ost := case when v_useost then core.TreasuryValue(v_key_id, v_dat, 2) end;
  end if;
  v_resstr := case
    when not o.Found or v_table is null then 'Объект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when AdmUserCanMain(v_userid, o.SpBase_ID, o.SpReestr_ID, -1, o.SpState_ID, 3, '', '', -1) is distinct from 1
      then 'Отсутствует право на изменение статуса объекта!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when a.EndDat is not null and a.SpArhReason_ID is not null then 'Данный объект уже списан!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
    when v_dat is null then 'Дата списания не указана!'
    when v_kazna then core.TreasuryRefusal(o.SpState_ID, core.MassOperDocGiven(v_doc), v_table = 'Land', v_useost, v_bal, v_ost)
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;

  v_docs_id := core.ReuseOrInsertDoc(v_key_id, v_userid, v_doc);
  if h.ID is not null then
    perform core.CloseHolder(h, v_key_id, v_dat, v_userid, v_kazna, v_bal, v_ost, v_docs_id, null, 'Y');
  end if;
  if v_docs_id is not null then
    perform core.MassOperLinkDoc('ArhDocsOutLink', v_key_id, v_docs_id, v_userid, 'Y');
  end if;
  v_dop_id := core.ReuseOrInsertDoc(v_key_id, v_userid, v_dop);
  if v_dop_id is not null then
    perform core.MassOperLinkDoc('ArhDocsOutLink', v_key_id, v_dop_id, v_userid, 'N');
  end if;
  -- the table is Appart or Land, found above
  execute format('update %I set EndDat = $1, SpArhReason_ID = $2, DocsOut_ID = $3, SpState_ID = 3, LastAccess = now()
                   where ID = $4', lower(v_table))
    using v_dat, v_sparhreason_id, v_docs_id, v_key_id;
  perform core.AuditChange(v_table, v_key_id, v_key_id, v_userid, array['EndDat', 'SpArhReason_ID', 'DocsOUT_ID', 'SpState_ID'],
    array[a.EndDat::varchar, a.SpArhReason_ID::varchar, a.DocsOut_ID::varchar, a.SpState_ID::varchar],
    array[v_dat::varchar, v_sparhreason_id::varchar, v_docs_id::varchar, '3']);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;
