-- Mass operation: a new state of a card (inclusion into the register, exclusion to the archive, any
-- other state), with its base document.
create function public.massoperchangestate(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_spreestr_id integer, v_newspstate_id integer, v_dat timestamp, v_spreason_id integer,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  v_now timestamp := GetTekDate();
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  v_found boolean;
  v_reestr integer;
  v_state integer;
  v_base integer;
  v_kazna varchar;
  v_incl boolean;
  v_excl boolean;
  v_docs_id integer;
  v_table varchar;
  v_rows integer := 0;
begin
  select * into v_found, v_reestr, v_state, v_base, v_kazna from core.MassOperObject(v_key_id);
  v_incl := v_newspstate_id in (2, 21) and coalesce(v_state not in (2, 21), true);
  v_excl := v_newspstate_id = 3 and coalesce(v_state in (2, 21), false);

  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not v_found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_state is null then 'Не указано состояние!'
    when v_state = v_newspstate_id then 'Операция по данному объекту уже выполнялась!'
    when (v_incl or not v_excl) and not v_hasdoc then 'Не указан документ-основание!'
    when v_incl and v_hasdoc
         and exists (select 1 from CreateDocsInLink l where l.Key_ID = v_key_id and l.IsOsn = 'Y')
      then 'У объекта уже указан документ-основание включения!'
    when v_excl and v_hasdoc
         and exists (select 1 from ArhDocsOutLink l where l.Key_ID = v_key_id and l.IsOsn = 'Y')
      then 'У объекта уже указан документ-основание исключения!'
    when coalesce(v_newspstate_id not in (2, 21), true) and v_kazna = 'Y'
      then 'Объект находится в казне. Операция запрещена!'
    when v_newspstate_id = 3 and exists (select 1 from ActualDogOfObjects(v_key_id, v_now, 0))
      then 'На данный объект (либо его подобъекты) имеются действующие договоры. Операция запрещена!'
    when AdmUserCanMain(v_userid, v_base, v_reestr, -1, v_state, v_newspstate_id,
                        '', '', -1) is distinct from 1
      then 'Отсутствует право на изменение состояния!'
    when v_hasdoc and AdmUserCanMain(v_userid, v_base, v_reestr, 2, v_state, -1,
                                     'Docs', '', -1) is distinct from 1
      then 'Отсутствует право на добавление документов!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;

  if v_hasdoc then
    v_docs_id := gen.GetGenValue('Docs');
  end if;
  -- the table comes from this fixed list only
  foreach v_table in array array['UrFiz', 'Appart', 'Land'] loop
    execute format(
      'update %I set SpState_ID = $1,
              DocsIn_ID = case when $2 and $4 is not null then $4 else DocsIn_ID end,
              DocsOut_ID = case when $3 and $4 is not null then $4 else DocsOut_ID end,
              BegDat = case when $2 and $5 is not null then $5 else BegDat end,
              SpCreateReason_ID = case when $2 and $6 is not null then $6 else SpCreateReason_ID end,
              EndDat = case when $3 and $5 is not null then $5 else EndDat end,
              SpArhReason_ID = case when $3 and $6 is not null then $6 else SpArhReason_ID end,
              LastAccess = now()
        where ID = $7', lower(v_table))
      using v_newspstate_id, v_incl, v_excl, v_docs_id, v_dat, v_spreason_id, v_key_id;
    get diagnostics v_rows = row_count;
    exit when v_rows > 0;
  end loop;
  if v_rows = 0 then
    v_spoperstatus_id := 2;
    v_resstr := 'Данный вид карточки не поддерживается!';
    perform core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  perform spAUDIT('SpState_ID', v_table, 2, v_key_id, v_key_id, v_userid, v_state::varchar,
                  v_newspstate_id::varchar);

  if v_hasdoc then
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
    if v_incl then
      perform core.MassOperLinkDoc('CreateDocsInLink', v_key_id, v_docs_id, v_userid);
    elsif v_excl then
      perform core.MassOperLinkDoc('ArhDocsOutLink', v_key_id, v_docs_id, v_userid);
    end if;
  end if;

  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, v_state);
end
$$;
