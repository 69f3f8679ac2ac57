-- The GIS web map learns which register record one of its objects now shows: the land card saved from
-- an unlinked GIS object names it. Linking again to the same record changes nothing; a GIS object of
-- another layer, one already showing another record, or a record already shown by another object of
-- the layer is refused, so a map never shows one record twice nor loses a link silently.
create function public.GisLinkObject(v_datum_id integer, v_obj_id integer, v_layer integer) returns integer
  language plpgsql
as $$
declare
  r GisMapObjects%rowtype;
  v_other integer;
begin
  if v_datum_id is null or v_obj_id is null or v_obj_id = 0 then
    raise exception 'Не указан объект ГеоИС или объект учета для связи!';
  end if;
  select * into r from GisMapObjects where ID = v_datum_id for update;
  if not found then
    raise exception 'Объект ГеоИС с кодом % не найден!', v_datum_id;
  end if;
  if r.SpSloi_ID is distinct from v_layer then
    raise exception 'Объект ГеоИС с кодом % лежит на слое %, а не на слое %!', v_datum_id, r.SpSloi_ID, v_layer;
  end if;
  if r.Obj_ID = v_obj_id then
    return r.ID;
  end if;
  if r.Obj_ID is not null then
    raise exception 'Объект ГеоИС с кодом % уже связан с объектом учета %!', v_datum_id, r.Obj_ID;
  end if;
  select ID into v_other from GisMapObjects where SpSloi_ID = v_layer and Obj_ID = v_obj_id;
  if found then
    raise exception 'Объект учета % уже связан с объектом ГеоИС %!', v_obj_id, v_other;
  end if;
  update GisMapObjects set Obj_ID = v_obj_id, LastAccess = now() where ID = v_datum_id;
  return r.ID;
end
$$;
