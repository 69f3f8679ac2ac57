-- Mass operation: a document attached to an object, and made, on request, the base of its
-- inclusion (";1;"), of its owner (";2;") or of its balance holder or land user (";3;").

-- The current owner row of a card of any of the owner types.
create function core.CurrentOwnerRow(v_key_id integer, v_types integer[]) returns integer
  language sql stable
as $$
  select w.ID from Owners w
   where w.Key_ID = v_key_id and w.SpOwnerType_ID = any (v_types) and coalesce(w.IsDel, 'N') <> 'Y'
     and GetTekDate() between coalesce(w.BegDat, timestamp '1900-01-01') and coalesce(w.EndDat, timestamp '2079-01-01')
   order by w.BegDat desc nulls last, w.ID desc limit 1
$$;

-- The document becomes the owner row's document when it has none; linked once.
create function core.LinkOwnerDoc(v_owners_id integer, v_key_id integer, v_docs_id integer, v_userid integer)
  returns void
  language plpgsql
as $$
declare
  v_old integer;
  v_id integer;
begin
  if exists (select 1 from OwnersDocsLink l where l.Owners_ID = v_owners_id and l.Docs_ID = v_docs_id) then
    return;
  end if;
  select w.Docs_ID into v_old from Owners w where w.ID = v_owners_id;
  if v_old is null then
    update Owners set Docs_ID = v_docs_id, LastAccess = now() where ID = v_owners_id;
    perform spAUDIT('Docs_ID', 'Owners', 2, v_owners_id, v_key_id, v_userid, null, v_docs_id::varchar);
  end if;
  v_id := gen.GetGenValue('OwnersDocsLink');
  insert into OwnersDocsLink (ID, Owners_ID, Docs_ID, IsOsn, LastAccess)
  values (v_id, v_owners_id, v_docs_id, case when v_old is null then 'Y' else 'N' end, now());
  perform core.AuditInsert('OwnersDocsLink', v_id, v_key_id, v_userid, array['Owners_ID', 'Docs_ID'],
                           array[v_owners_id::varchar, v_docs_id::varchar]);
end
$$;

create function public.massoperadddoctoobject(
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
  v_list varchar := trim(coalesce(v_docosnlist, ''));
  v_docs_id integer;
  v_table varchar;
  v_rows integer;
  v_owner integer;
  v_warn varchar := '';
  v_isosn varchar;
begin
  select * into o from core.MassOperObject(v_key_id);
  select d.ID into v_docs_id from Docs d
   where d.Key_ID = v_key_id and coalesce(d.NDoc, '') = coalesce(v_ndoc, '')
     and coalesce(d.DDoc, timestamp '1900-01-01') = coalesce(v_ddoc, timestamp '1900-01-01')
     and coalesce(d.EndDat, timestamp '1900-01-01') = coalesce(v_enddat, timestamp '1900-01-01')
     and coalesce(d.OutNDoc, '') = coalesce(v_outndoc, '') and coalesce(d.Name, '') = coalesce(v_name, '')
     and coalesce(d.SpDocNapr_ID, 0) = coalesce(v_spdocnapr_id, 0) and coalesce(d.SpDocType_ID, 0) = coalesce(v_spdoctype_id, 0)
     and coalesce(d.SpDocIst_ID, 0) = coalesce(v_spdocist_id, 0) and coalesce(d.SpDocState_ID, 0) = coalesce(v_spdocstate_id, 0)
     and coalesce(d.Prim, '') = coalesce(v_prim, '') and coalesce(d.DELO_ID, 0) = coalesce(v_edoint_id, 0)
     and coalesce(d.QADE_ID, '00000000-0000-0000-0000-000000000000') = coalesce(v_edoguid_id, '00000000-0000-0000-0000-000000000000')
     and coalesce(d.SpDocsTemplate_ID, 0) = coalesce(v_spdocstemplate_id, 0)
   order by d.ID limit 1;
  v_resstr := case
    when not o.Found then 'Объект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperDocGiven(v_doc) then 'Ни один из параметров документа не указан!'
    when v_docs_id is not null and v_list = '' then 'У данного объекта уже имеется указанный документ!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  if v_docs_id is null then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  end if;

  if position(';1;' in v_list) > 0
     and not exists (select 1 from CreateDocsInLink l where l.Key_ID = v_key_id and l.Docs_ID = v_docs_id) then
    v_isosn := 'N';
    -- the table comes from this fixed list only
    foreach v_table in array array['appart', 'land', 'urfiz'] loop
      execute format('update %I set DocsIn_ID = $1, LastAccess = now() where ID = $2 and DocsIn_ID is null', v_table)
        using v_docs_id, v_key_id;
      get diagnostics v_rows = row_count;
      if v_rows > 0 then
        v_isosn := 'Y';
        perform spAUDIT('DocsIn_ID', v_table, 2, v_key_id, v_key_id, v_userid, null, v_docs_id::varchar);
      end if;
      execute format('select 1 from %I where ID = $1', v_table) using v_key_id;
      get diagnostics v_rows = row_count;
      exit when v_rows > 0;
    end loop;
    perform core.MassOperLinkDoc('CreateDocsInLink', v_key_id, v_docs_id, v_userid, v_isosn);
  end if;
  if position(';2;' in v_list) > 0 then
    v_owner := core.CurrentOwnerRow(v_key_id, array(select t.ID::integer from SpOwnerType t where t.WorkName = 'Owner'));
    if v_owner is null then
      v_warn := 'Владелец не найден! Привязка документа не осуществлена.';
    else
      perform core.LinkOwnerDoc(v_owner, v_key_id, v_docs_id, v_userid);
    end if;
  end if;
  if position(';3;' in v_list) > 0 then
    v_owner := core.CurrentOwnerRow(v_key_id, array[1, 4]);
    if v_owner is null then
      v_warn := v_warn || case when v_warn = '' then '' else E'\r\n' end
             || 'Балансодержатель/землепользователь не найден! Привязка документа не осуществлена.';
    else
      perform core.LinkOwnerDoc(v_owner, v_key_id, v_docs_id, v_userid);
    end if;
  end if;

  v_spoperstatus_id := case when v_warn = '' then 0 else 1 end;
  v_resstr := case when v_warn = '' then 'Операция выполнена!' else v_warn end;
  perform spUserOper(v_key_id, v_userid, 400, GetTekDate(),
                     (select m.Name from SpMassOper m where m.ID = v_spmassoper_id), null, o.SpState_ID, null, null);
  perform SetMassOperProtocol(v_key_id, 2, v_spoperstatus_id, v_massoper_id, v_resstr, null);
end
$$;
