-- Mass-operation steps that change one kind of record of a card: check marks, links to land plots,
-- premises type and kind, the not-registered flag, the kind of right of an owner, economic indicators.
-- Each refuses at the first failing test with status 2 and its protocol row.

create function public.massoperchecks(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_spcheckname_id integer, v_prim varchar, v_isdel varchar,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_id integer;
  v_del boolean := coalesce(v_isdel, 'N') = 'Y';
begin
  select * into o from core.MassOperObject(v_key_id);
  select c.ID into v_id from Checks c where c.Key_ID = v_key_id and c.SpCheckName_ID = v_spcheckname_id
   order by c.ID limit 1;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Checks')
      then 'Отсутствует право на редактирование признаков!'
    when v_spcheckname_id is null then 'Не указан признак!'
    when (v_id is not null) <> v_del then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  if v_del then
    perform spAUDIT('SpCheckName_ID', 'Checks', 3, c.ID, v_key_id, v_userid, c.SpCheckName_ID::varchar, null)
       from Checks c where c.Key_ID = v_key_id and c.SpCheckName_ID = v_spcheckname_id;
    delete from Checks where Key_ID = v_key_id and SpCheckName_ID = v_spcheckname_id;
  else
    v_id := gen.GetGenValue('Checks');
    insert into Checks (ID, Key_ID, SpCheckName_ID, Prim, ChangeUser_ID, ChangeDat, LastAccess)
    values (v_id, v_key_id, v_spcheckname_id, v_prim, v_userid, now(), now());
    perform core.AuditInsert('Checks', v_id, v_key_id, v_userid, array['SpCheckName_ID', 'Prim'],
                             array[v_spcheckname_id::varchar, v_prim]);
  end if;
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperobjland(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_land_id integer, v_prim varchar, v_begdat timestamp, v_enddat timestamp,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'ObjLand')
      then 'Отсутствует право на редактирование ЗУ!'
    when v_land_id is null then 'Не указан земельный участок!'
    when exists (select 1 from ObjLand l where l.Key_ID = v_key_id and l.Land_ID = v_land_id)
      then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  v_id := gen.GetGenValue('ObjLand');
  insert into ObjLand (ID, Key_ID, Land_ID, Prim, BegDat, EndDat, LastAccess)
  values (v_id, v_key_id, v_land_id, v_prim, v_begdat, v_enddat, now());
  perform core.AuditInsert('ObjLand', v_id, v_key_id, v_userid, array['Land_ID', 'Prim', 'BegDat', 'EndDat'],
                           array[v_land_id::varchar, v_prim, v_begdat::varchar, v_enddat::varchar]);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperdelobjland(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'ObjLand')
      then 'Отсутствует право на редактирование ЗУ!'
    when not exists (select 1 from ObjLand l where l.Key_ID = v_key_id) then 'Объект не связан с земельными участками!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  perform spAUDIT('Land_ID', 'ObjLand', 3, l.ID, v_key_id, v_userid, l.Land_ID::varchar, null)
     from ObjLand l where l.Key_ID = v_key_id;
  delete from ObjLand where Key_ID = v_key_id;
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperpomtypekind(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_sppomtype_id integer, v_sppomkind_id integer, v_isusetype integer, v_isusekind integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  a record;
  v_found boolean;
  v_type integer;
  v_kind integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  select p.SpPomType_ID, p.SpPomKind_ID into a from Appart p where p.ID = v_key_id;
  v_found := found;
  v_type := case when v_isusetype = 1 then v_sppomtype_id else a.SpPomType_ID end;
  v_kind := case when v_isusekind = 1 then v_sppomkind_id else a.SpPomKind_ID end;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not v_found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when coalesce(v_isusetype, 0) <> 1 and coalesce(v_isusekind, 0) <> 1 then 'Не указаны используемые атрибуты!'
    when v_type is not distinct from a.SpPomType_ID and v_kind is not distinct from a.SpPomKind_ID
      then 'Операция по данному объекту уже выполнялась!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Appart')
      then 'Отсутствует право на изменение атрибутов объекта!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  update Appart set SpPomType_ID = v_type, SpPomKind_ID = v_kind, LastAccess = now() where ID = v_key_id;
  perform core.AuditChange('Appart', v_key_id, v_key_id, v_userid, array['SpPomType_ID', 'SpPomKind_ID'],
                           array[a.SpPomType_ID::varchar, a.SpPomKind_ID::varchar], array[v_type::varchar, v_kind::varchar]);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

create function public.massoperisnoreg(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_val varchar, inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_table varchar;
  v_old varchar;
begin
  select * into o from core.MassOperObject(v_key_id);
  select 'Appart', a.IsNoReg into v_table, v_old from Appart a where a.ID = v_key_id;
  if v_table is null then
    select 'Land', l.IsNoReg into v_table, v_old from Land l where l.ID = v_key_id;
  end if;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_table is null then 'Не определена таблица объекта! Обратитесь к администратору системы.'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, v_table)
      then 'Отсутствует право на редактирование основных данных объекта!'
    when v_old is not distinct from v_val then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  -- the table comes from the fixed pair above
  execute format('update %I set IsNoReg = $1, LastAccess = now() where ID = $2', lower(v_table)) using v_val, v_key_id;
  perform spAUDIT('IsNoReg', v_table, 2, v_key_id, v_key_id, v_userid, v_old, v_val);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

-- The kind of right of the card's owner of a type, current on the date (today when none is given).
create function public.massoperownershozved(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_spownertype_id integer, v_sphozved_id integer, v_dat timestamp,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  w record;
  v_on timestamp := coalesce(v_dat, GetTekDate());
begin
  select * into o from core.MassOperObject(v_key_id);
  select r.ID, r.SpHozVed_ID into w
    from Owners r
   where r.Key_ID = v_key_id and r.SpOwnerType_ID = v_spownertype_id and coalesce(r.IsDel, 'N') <> 'Y'
     and v_on between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')
   order by r.BegDat desc nulls last, r.ID desc
   limit 1;
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Owners')
      then 'Отсутствует право на редактирование субъектов!'
    when v_spownertype_id is null then 'Не указан тип субъекта!'
    when v_sphozved_id is null then 'Не указан вид права!'
    when w is null then 'Отсутствует субъект права "'
                        || coalesce((select t.Name from SpOwnerType t where t.ID = v_spownertype_id), '') || '"!'
    when w.SpHozVed_ID is not distinct from v_sphozved_id then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  update Owners set SpHozVed_ID = v_sphozved_id, LastAccess = now() where ID = w.ID;
  perform spAUDIT('SpHozVed_ID', 'Owners', 2, w.ID, v_key_id, v_userid, w.SpHozVed_ID::varchar, v_sphozved_id::varchar);
  v_spoperstatus_id := 0;
  v_resstr := core.MassOperDone(v_key_id, v_userid, v_spmassoper_id, v_massoper_id, o.SpState_ID);
end
$$;

-- An economic indicator of the card with an optional document; no user operation is recorded.
create function public.massopercost(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_opermode integer, v_spcost_id integer, v_forcost_id integer, v_dat_in timestamp, v_summa numeric,
    v_prim varchar,
    v_ndoc varchar, v_ddoc timestamp, v_docenddat timestamp, v_outndoc varchar, v_docname varchar,
    v_spdocnapr_id integer, v_spdoctype_id integer, v_spdocist_id integer, v_spdocstate_id integer,
    v_docprim varchar, v_edoint_id integer, v_edoguid_id uuid, v_edostr_id varchar, v_spdocstemplate_id integer,
    inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  v_doc core.MassOperDoc := row(v_ndoc, v_ddoc, v_docenddat, v_outndoc, v_docname, v_spdocnapr_id, v_spdoctype_id,
                                v_spdocist_id, v_spdocstate_id, v_docprim, v_edoint_id, v_edoguid_id, v_edostr_id,
                                v_spdocstemplate_id);
  v_hasdoc boolean := core.MassOperDocGiven(v_doc);
  v_docs_id integer;
  v_id integer;
begin
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when v_key_id is null then 'Объект не указан!'
    when not o.Found then 'Объект с кодом "' || v_key_id || '" не найден!'
    when v_hasdoc and not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Docs')
      then 'Отсутствует право на добавление документов!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Cost')
      then 'Отсутствует право на редактирование экономических показателей!'
    when v_spcost_id is null then 'Тип показателя не указан!'
    when v_summa is null then 'Величина не указана!'
    when v_dat_in is null then 'Дата начала действия не указана!'
    when exists (select 1 from Cost c
                  where c.Key_ID = v_key_id and c.SpCost_ID = v_spcost_id and c.ForCost_ID is not distinct from v_forcost_id
                    and c.Dat_In = v_dat_in and c.Summa = v_summa and coalesce(c.IsDel, 'N') <> 'Y')
      then 'Операция по данному объекту уже выполнялась!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;
  if v_hasdoc then
    v_docs_id := gen.GetGenValue('Docs');
    perform core.MassOperInsertDoc(v_docs_id, v_key_id, v_userid, v_doc);
  end if;
  v_id := gen.GetGenValue('Cost');
  insert into Cost (ID, Key_ID, SpCost_ID, ForCost_ID, Summa, Dat_In, Docs_ID, Prim, User_ID, ChangeDat, LastAccess)
  values (v_id, v_key_id, v_spcost_id, v_forcost_id, v_summa, v_dat_in, v_docs_id, v_prim, v_userid, now(), now());
  perform core.AuditInsert('Cost', v_id, v_key_id, v_userid, array['SpCost_ID', 'ForCost_ID', 'Summa', 'Dat_In', 'Docs_ID', 'Prim'],
                           array[v_spcost_id::varchar, v_forcost_id::varchar, v_summa::varchar, v_dat_in::varchar,
                                 v_docs_id::varchar, v_prim]);
  perform SetMassOperProtocol(v_key_id, 2, 0, v_massoper_id, 'Операция выполнена!', null);
  v_spoperstatus_id := 0;
  v_resstr := 'Операция выполнена!';
end
$$;
