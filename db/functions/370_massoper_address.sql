-- Mass operation: the chosen parts of an address of a type written into the object's address of
-- that type, which is made when the object has none. The parts after v_adrother are the ones only the
-- FIAS card fills (its hierarchy, house code, block, room, the two extra fields, the corner order).
create function public.massoperaddchangeaddress(
    v_userid integer, v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id integer,
    v_usedfields varchar, v_spadrtype_id integer, v_sparea_id integer, v_postindex numeric, v_spgorod_id integer,
    v_sprai_id integer, v_spnp_id integer, v_spstreet_id integer, v_dom varchar, v_litera varchar, v_kv varchar,
    v_adrother varchar, v_sparearegion_id integer, v_sparearaion_id integer, v_spareaselsovet_id integer,
    v_spplanstruct_id integer, v_spdom_id integer, v_korpus varchar, v_room varchar, v_dopfield1 varchar,
    v_dopfield2 varchar, v_sequencecorner integer, inout v_spoperstatus_id integer, inout v_resstr varchar)
  language plpgsql
as $$
declare
  o record;
  a Adr%rowtype;
  v_fields constant varchar[] := array['SpArea_ID', 'PostIndex', 'SpGorod_ID', 'SpRai_ID', 'SpNp_ID', 'SpStreet_ID',
                                       'Dom', 'Litera', 'Kv', 'AdrOther', 'SpAreaRegion_ID', 'SpAreaRaion_ID',
                                       'SpAreaSelsovet_ID', 'SpPlanStruct_ID', 'SpDom_ID', 'Korpus', 'Room',
                                       'DopField1', 'DopField2', 'SequenceCorner'];
  v_new varchar[] := array[v_sparea_id::varchar, v_postindex::integer::varchar, v_spgorod_id::varchar,
                           v_sprai_id::varchar, v_spnp_id::varchar, v_spstreet_id::varchar, v_dom, v_litera, v_kv,
                           v_adrother, v_sparearegion_id::varchar, v_sparearaion_id::varchar,
                           v_spareaselsovet_id::varchar, v_spplanstruct_id::varchar, v_spdom_id::varchar, v_korpus,
                           v_room, v_dopfield1, v_dopfield2, v_sequencecorner::varchar];
  v_old varchar[];
  v_sel boolean[] := '{}';
  v_done varchar;
begin
  for i in 1 .. array_length(v_fields, 1) loop
    v_sel := v_sel || (position(';' || lower(v_fields[i]) || ';' in lower(coalesce(v_usedfields, ''))) > 0);
  end loop;
  select * into o from core.MassOperObject(v_key_id);
  v_resstr := case
    when not o.Found then 'Объект с кодом "' || coalesce(v_key_id::varchar, '') || '" не найден!'
    when not core.MassOperMayEdit(v_userid, o.SpBase_ID, o.SpReestr_ID, o.SpState_ID, 'Adr')
      then 'Отсутствует право на изменение адреса!'
    when v_spadrtype_id is null then 'Тип адреса не указан!'
  end;
  if v_resstr is not null then
    v_spoperstatus_id := core.MassOperRefuse(v_key_id, v_massoper_id, v_resstr);
    return;
  end if;

  select * into a from Adr d where d.Key_ID = v_key_id and d.SpAdrType_ID = v_spadrtype_id order by d.ID limit 1;
  if found then
    v_old := array[a.SpArea_ID::varchar, a.PostIndex::varchar, a.SpGorod_ID::varchar, a.SpRai_ID::varchar,
                   a.SpNP_ID::varchar, a.SpStreet_ID::varchar, a.Dom, a.Litera, a.Kv, a.AdrOther,
                   a.SpAreaRegion_ID::varchar, a.SpAreaRaion_ID::varchar, a.SpAreaSelsovet_ID::varchar,
                   a.SpPlanStruct_ID::varchar, a.SpDom_ID::varchar, a.Korpus, a.Room, a.DopField1, a.DopField2,
                   a.SequenceCorner::varchar];
    for i in 1 .. array_length(v_fields, 1) loop
      if not v_sel[i] then
        v_new[i] := v_old[i];
      end if;
    end loop;
    update Adr
       set SpArea_ID = v_new[1]::integer, PostIndex = v_new[2]::integer, SpGorod_ID = v_new[3]::integer,
           SpRai_ID = v_new[4]::smallint, SpNP_ID = v_new[5]::integer, SpStreet_ID = v_new[6]::integer, Dom = v_new[7],
           Litera = v_new[8], Kv = v_new[9], AdrOther = v_new[10], SpAreaRegion_ID = v_new[11]::integer,
           SpAreaRaion_ID = v_new[12]::integer, SpAreaSelsovet_ID = v_new[13]::integer,
           SpPlanStruct_ID = v_new[14]::integer, SpDom_ID = v_new[15]::integer, Korpus = v_new[16], Room = v_new[17],
           DopField1 = v_new[18], DopField2 = v_new[19], SequenceCorner = v_new[20]::smallint, LastAccess = now()
     where ID = a.ID;
    perform core.AuditChange('Adr', a.ID, v_key_id, v_userid, v_fields, v_old, v_new);
    v_done := 'Операция выполнена! (адрес обновлен)';
  else
    for i in 1 .. array_length(v_fields, 1) loop
      if not v_sel[i] then
        v_new[i] := null;
      end if;
    end loop;
    a.ID := gen.GetGenValue('Adr');
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID, PostIndex, SpGorod_ID, SpRai_ID, SpNP_ID, SpStreet_ID, Dom,
                     Litera, Kv, AdrOther, SpAreaRegion_ID, SpAreaRaion_ID, SpAreaSelsovet_ID, SpPlanStruct_ID,
                     SpDom_ID, Korpus, Room, DopField1, DopField2, SequenceCorner, LastAccess)
    values (a.ID, v_key_id, v_spadrtype_id, v_new[1]::integer, v_new[2]::integer, v_new[3]::integer,
            v_new[4]::smallint, v_new[5]::integer, v_new[6]::integer, v_new[7], v_new[8], v_new[9], v_new[10],
            v_new[11]::integer, v_new[12]::integer, v_new[13]::integer, v_new[14]::integer, v_new[15]::integer,
            v_new[16], v_new[17], v_new[18], v_new[19], v_new[20]::smallint, now());
    perform core.AuditInsert('Adr', a.ID, v_key_id, v_userid, v_fields, v_new);
    v_done := 'Операция выполнена! (адрес добавлен)';
  end if;
  perform spUserOper(v_key_id, v_userid, 400, GetTekDate(),
                     (select m.Name from SpMassOper m where m.ID = v_spmassoper_id), null, o.SpState_ID, null, null);
  perform SetMassOperProtocol(v_key_id, 2, 0, v_massoper_id, v_done, null);
  v_spoperstatus_id := 0;
  v_resstr := v_done;
end
$$;
